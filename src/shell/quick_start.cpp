/*
 * Builds the borderless quick-start window and decides where it opens. The constructor lays out
 * page 0 from kSteps beside one picture, and buildSecondPage lays out page 1 from kMoreSteps
 * beside a second picture in the same rectangle, hidden at first. Each page's widgets are
 * collected in m_pages, so showPage only has to flip their visibility and relabel the pager it
 * finds by its object name. quickStartPlace is pure arithmetic on pixel rectangles, and
 * openQuickStartBeside feeds it the screen's free area and the frame geometries. Twip constants
 * pass through px before they meet those pixel rectangles.
 */
#include "shell/quick_start.h"

#include "shell/artwork.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/window_names.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

namespace shell {

namespace {

// One numbered step in twips. The bullet is placed at x 120 with a fixed height of 135, and the
// text is placed at x 360 with its own top, width and height.
struct Step
{
    const char *bullet;
    int bulletTop;
    int bulletWidth;
    const char *label;
    const char *text;
    int textTop;
    int textWidth;
    int textHeight;
};

constexpr Step kSteps[] = {
    {"Shape2", 900, 115, "Label2", "Click New to add a new record.", 800, 2055, 495},
    {"Shape3", 1680, 120, "Label3", "The Add New dialog appears.", 1520, 2295, 495},
    {"Shape4", 2520, 120, "Label4", "Enter your data in the dialog fields.", 2360, 2295, 615},
    {"Shape5", 3230, 120, "Label5", "Click Continue.", 3170, 1815, 255},
    {"Shape6", 4060, 120, "Label6", "You may also retrieve equations from Elvane.", 4005, 4335,
     255},
};

// The second page: two more steps, beside a picture of the Library and the Solve window.
constexpr Step kMoreSteps[] = {
    {"Shape7", 900, 120, "Label7",
     "Click Solve (F9) to work out any variable of the shown equation.", 800, 2415, 975},
    {"Shape8", 2100, 120, "Label8",
     "Click Library (Ctrl+L) for equations by subject, to solve or to add.", 2000, 2415, 975},
};

// Room kept between the main window and the quick start, in twips.
constexpr int kGap = 120;
// The height of the main window's title strip with its commands, in twips.
constexpr int kMainStripHeight = 495;

} // namespace

Start::Start()
    : Window(QString::fromLatin1(WindowName::QuickStart), Qt::Tool | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Start"));
    sizeWindow(this, 7215, 4455);
    setBackground(this, Palette::systemButtonFace());

    auto *strip = new TitleStrip(this);
    place(strip, {0, 0, 7215, 375});
    // The heading keeps the presses that start on it, as every label on a strip does.
    auto *heading = new ClickLabel(strip, QStringLiteral("Label1"),
                                   QStringLiteral("Information for first time users."));
    place(heading, {360, 90, 3015, 255});
    heading->setFont(designFont(QStringLiteral("Arial"), 9, Bold));
    setTextColour(heading, Palette::White);
    heading->setCursor(Qt::ArrowCursor);
    heading->setInert();

    const QFont stepFont = designFont(QStringLiteral("Arial"), 9.75);
    for (const Step &step : kSteps) {
        // The last step is found by address. Its bullet gets Green as its second colour, and it
        // and its label are never added to m_pages[0], so showPage never hides them and they stay
        // on both pages.
        const bool last = &step == &kSteps[std::size(kSteps) - 1];
        auto *bullet =
            new ShapeControl(this, QString::fromLatin1(step.bullet), ShapeControl::Kind::Circle,
                             Palette::DarkTeal, last ? Palette::Green : Palette::DarkTeal);
        place(bullet, {120, step.bulletTop, step.bulletWidth, 135});
        QLabel *label =
            designLabel(this, QString::fromLatin1(step.label), QString::fromLatin1(step.text),
                        {360, step.textTop, step.textWidth, step.textHeight}, stepFont);
        if (!last)
            m_pages[0] << bullet << label;
    }

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    place(picture, {2880, 720, 3750, 2745});
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showPicture(picture, Artwork::EditorFile);
    picture->setAccessibleName(QStringLiteral("The Add New dialog with a sample entry"));
    m_pages[0] << picture;
    // Page 1 is built only after page 0's picture exists. Both pictures share one rectangle, and
    // page 1's widgets are hidden until showPage is called.
    buildSecondPage();

    new LineControl(this, QStringLiteral("Line1"), {240, 3840, 6960, 3840}, Palette::DarkTeal);

    auto *cont2 = labelButton(
        this, {"cont2", "Continue", {5640, 3960, 1095, 345}, LabelLook::Button, "Continue", false});
    connect(cont2, &ClickLabel::clicked, this, &QWidget::close);
    // Under the picture: the page on Solve and the Library, and back.
    auto *pager = labelButton(this, {"moreme",
                                     "More",
                                     {5640, 3480, 1095, 345},
                                     LabelLook::Button,
                                     "Solve and the Library",
                                     false});
    // 1 - m_page toggles between pages 0 and 1, because showPage keeps m_page at 0 or 1.
    connect(pager, &ClickLabel::clicked, this, [this] { showPage(1 - m_page); });
    // Tab moves from the pager to Continue.
    setTabOrder(pager, cont2);
    // Escape, Return and Enter all close the window, just as Continue does.
    for (const auto key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
                &QWidget::close);

    // The outline is created last, so as the newest sibling it is stacked above the others,
    // framing the whole 7215 × 4455 window.
    auto *outline = new ShapeControl(this, QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle,
                                     Palette::DarkTeal);
    place(outline, {0, 0, 7215, 4455});
}

void Start::buildSecondPage()
{
    const QFont stepFont = designFont(QStringLiteral("Arial"), 9.75);
    for (const Step &step : kMoreSteps) {
        auto *bullet =
            new ShapeControl(this, QString::fromLatin1(step.bullet), ShapeControl::Kind::Circle,
                             Palette::DarkTeal, Palette::DarkTeal);
        place(bullet, {120, step.bulletTop, step.bulletWidth, 135});
        m_pages[1] << bullet
                   << designLabel(this, QString::fromLatin1(step.label),
                                  QString::fromLatin1(step.text),
                                  {360, step.textTop, step.textWidth, step.textHeight}, stepFont);
    }
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image2"));
    place(picture, {2880, 720, 3750, 2745});
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showPicture(picture, Artwork::SolveAndLibraryFile);
    picture->setAccessibleName(QStringLiteral("The Library searched, and the Solve window"));
    m_pages[1] << picture;
    // Hiding page 1 here leaves page 0 showing, which matches m_page's starting value of 0.
    for (QWidget *w : m_pages[1])
        w->hide();
}

void Start::showPage(int page)
{
    // Any value other than 1 falls back to page 0.
    m_page = page == 1 ? 1 : 0;
    for (int p = 0; p < 2; ++p)
        for (QWidget *w : m_pages[p])
            w->setVisible(p == m_page);
    // The pager is looked up by the object name "moreme" given in the constructor. If it is not
    // found, only the visibility changes.
    if (auto *pager = findChild<ClickLabel *>(QStringLiteral("moreme"))) {
        pager->setText(m_page == 0 ? QStringLiteral("More") : QStringLiteral("Back"));
        pager->setToolTip(m_page == 0 ? QStringLiteral("Solve and the Library")
                                      : QStringLiteral("The first steps"));
    }
}

QPoint quickStartPlace(const QRect &area, const QRect &main, const QSize &size, int stripHeight)
{
    const int gap = px(kGap);
    // QRect::right() is left() + width() − 1, hence the +1 here and in the comparisons below. For
    // example, with main spanning x 100..899, a gap of 8 and a width of 500, right is 908. That
    // fits a 1920-wide area, since 908 + 500 ≤ 1920.
    const int right = main.right() + 1 + gap;
    const int left = main.left() - gap - size.width();
    // Keeps the top edges level while keeping the window on screen. The std::max pins it to
    // area.top() when the window is taller than the area.
    const int top =
        std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    // The right side is tried first, then the left side.
    if (right + size.width() <= area.right() + 1)
        return {right, top};
    if (left >= area.left())
        return {left, top};
    // No room beside it: at the screen's right edge, below the main window's title strip, so
    // that none of its commands is covered.
    const int x = std::max(area.left(), area.right() + 1 - size.width());
    const int below = main.top() + stripHeight + gap;
    const int y =
        std::clamp(below, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    return {x, y};
}

void openQuickStartBeside(QWidget *mainWindow)
{
    Window *start = openWindow(QString::fromLatin1(WindowName::QuickStart));
    // Without the quick-start window or a main window, nothing is moved.
    if (!start || !mainWindow)
        return;
    const QScreen *screen = mainWindow->screen();
    if (!screen)
        return;
    // Frame geometries are used so that both windows' borders count when checking for room.
    start->move(quickStartPlace(screen->availableGeometry(), mainWindow->frameGeometry(),
                                start->frameGeometry().size(), px(kMainStripHeight)));
}

} // namespace shell
