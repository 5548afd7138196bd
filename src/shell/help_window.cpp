/*
 * Builds the two-page Help window from labels, a line and pictures placed at design coordinates.
 * The first page is built in the constructor and the second in buildSecondPage; the widgets of
 * each page are kept in m_pages. showPage switches between them by hiding one list and showing the
 * other. The pager control calls showPage to flip the page and showPage relabels it. Widgets left
 * out of both lists show on both pages.
 */
#include "shell/help_window.h"

#include "shell/artwork.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/window_names.h"

#include <QShortcut>
#include <QStringList>

namespace shell {

namespace {

// The two long texts, sentence by sentence. Each sentence after the first starts a line of its
// own, so the introduction reads as four paragraphs and the how-to as a short numbered list.
const QStringList kIntroduction = {
    QStringLiteral("The Vontrel allows you to organize and catalog your equations."),
    QStringLiteral("Equation titles appear on the left side-bar. Click on a title to reveal the "
                   "data you entered."),
    QStringLiteral("After entering titles, you may edit your data by clicking the Edit menu item."),
    QStringLiteral("You may also delete titles. Click on the title you wish to delete and click "
                   "the Delete menu item."),
};

// Joined with single line breaks: the opening sentence, then the four numbered steps and the
// import note, each on a line of its own.
const QStringList kHowTo = {
    QStringLiteral("To add a new record, click the New menu item. The Add New dialog appears."),
    QStringLiteral("1. Enter a name for your equation."),
    QStringLiteral("2. Enter the equation."),
    QStringLiteral("3. Enter a description."),
    QStringLiteral("4. Define variables."),
    QStringLiteral("You may also import equations used in Elvane. Click the Retrieve button and "
                   "choose an Elvane file. *"),
};

// The second page: Solve and the Library.
const QStringList kSolveAndLibrary = {
    QStringLiteral("Solve works out any one variable of an equation, with units."),
    QStringLiteral("Show an entry and click Solve (F9). Type the values you "
                   "know, with a unit if you like (\"2 kg\"), leave empty the one to find, and "
                   "click Solve."),
    QStringLiteral("The Library holds the common equations of physics, by subject. Click Library "
                   "(Ctrl+L) and search by name (\"ohms law\"), equation (\"V=IR\"), meaning "
                   "(\"density\") or unit (\"J/(mol K)\")."),
    QStringLiteral("Solve opens the chosen equation in the Solve window. Add to catalogue puts it "
                   "in the Add New dialog: check it and click Continue."),
    QStringLiteral("Plot (Ctrl+G in Solve) draws the unknown against another value. Difference "
                   "(Ctrl+D) shows the two sides' difference around the roots; Print (Ctrl+P) "
                   "prints the plot."),
};

// Shown on both pages, because the label built from it is never added to a page list.
const QString kCharacters =
    QStringLiteral("Entries keep Western European letters; others save as \"?\".");

// Puts a design label on the window and gives it a text colour; black unless one is passed.
QLabel *text(QWidget *parent, const char *name, const QString &text, const TwipsRect &where,
             const QFont &font, const QColor &colour = Palette::Black)
{
    QLabel *label = designLabel(parent, QString::fromLatin1(name), text, where, font);
    setTextColour(label, colour);
    return label;
}

// A picture label, anchored at the top left so that the picture is not centred in a larger
// rectangle.
QLabel *image(QWidget *parent, const char *name, const char *file, const TwipsRect &where)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    place(label, where);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showPicture(label, file);
    return label;
}

} // namespace

// The pager and Close are built after both pages, so they are not in either page list and stay
// visible whatever page is shown.
Help1::Help1()
    : Window(QString::fromLatin1(WindowName::Help),
             Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(Artwork::mainWindowIcon());
    // The design's size, converted by px; the rectangles below are given in the same design units.
    resize(px(10530), px(7350));
    setBackground(this, Palette::White);

    const QFont arial9 = designFont(QStringLiteral("Arial"), 9);
    // Every widget appended here is shown only while m_page is 0.
    QList<QWidget *> &first = m_pages[0];
    first << text(this, "Label7", QStringLiteral("Vontrel"), {240, 240, 3015, 375},
                  designFont(QStringLiteral("Verdana"), 14.25, Bold), Palette::DarkGrey);
    first << text(this, "Label1", kIntroduction.join(u'\n'), {360, 720, 3615, 3015}, arial9);
    first << new LineControl(this, QStringLiteral("Line1"), {360, 3840, 4080, 3840},
                             Palette::systemWindowText());
    first << text(this, "Label2", kHowTo.join(u'\n'), {360, 4080, 3615, 2655}, arial9);
    first << text(this, "Label3", QStringLiteral("*Requires Elvane, Elvane ZR, or Elvane(w). "),
                  {360, 6600, 3255, 255}, designFont(QStringLiteral("Arial"), 8.25, Italic),
                  Palette::DarkRed);
    // Not appended to the first page, so this note stays visible on both pages.
    text(this, "Label5", QStringLiteral("Data automatically saves."), {360, 6960, 2895, 255},
         arial9);
    text(this, "Label4", kCharacters, {4920, 6840, 3855, 255},
         designFont(QStringLiteral("Arial Narrow"), 8.25));
    // The accessible names give the pictures a description, since a picture has no text to read.
    QLabel *picture =
        image(this, "Image1", Artwork::AnnotatedMainWindowFile, {4440, 360, 6000, 3210});
    picture->setAccessibleName(QStringLiteral("The main window, its parts named"));
    first << picture;
    picture = image(this, "Image2", Artwork::EditorFile, {4800, 3960, 3750, 2745});
    picture->setAccessibleName(QStringLiteral("The Add New dialog with a sample entry"));
    first << picture;
    // Built after the first page; it ends by hiding its own widgets, so the window opens on page
    // 0, which matches m_page's start value.
    buildSecondPage();

    // Between the pages: "Solve, Library" on the first, "Back" on the second.
    auto *pager = labelButton(this, {"moreme",
                                     "Solve, Library",
                                     {8880, 6360, 1455, 345},
                                     LabelLook::Button,
                                     "Help on Solve and the Library",
                                     false});
    // 1 - m_page flips between pages: 0 gives 1 and 1 gives 0.
    connect(pager, &ClickLabel::clicked, this, [this] { showPage(1 - m_page); });

    auto *closeme = labelButton(
        this,
        {"closeme", "Close", {9240, 6840, 1095, 345}, LabelLook::Button, "Close Help", false});
    connect(closeme, &ClickLabel::clicked, this, &QWidget::close);
    // The pager comes before Close in keyboard order.
    setTabOrder(pager, closeme);
    // Escape closes the window in the same way that the Close control does.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    centreOnScreen(this);
}

void Help1::buildSecondPage()
{
    QList<QWidget *> &second = m_pages[1];
    second << text(this, "Label8", QStringLiteral("Solve and the Library"), {240, 240, 6000, 375},
                   designFont(QStringLiteral("Verdana"), 14.25, Bold), Palette::DarkGrey);
    // Blank lines between the sentences make them read as separate paragraphs, not as the
    // line-per-sentence lists of the first page.
    second << text(this, "Label9", kSolveAndLibrary.join(QStringLiteral("\n\n")),
                   {360, 840, 4455, 5655}, designFont(QStringLiteral("Arial"), 9));
    QLabel *picture = image(this, "Image3", Artwork::SolveAndLibraryFile, {5400, 1200, 3750, 2745});
    picture->setAccessibleName(QStringLiteral("The Library searched, and the Solve window"));
    second << picture;
    picture = image(this, "Image4", Artwork::SolvePlotFile, {5400, 4080, 3750, 2100});
    picture->setAccessibleName(QStringLiteral("The Solve window with its plot"));
    second << picture;
    // Hidden now so that only the first page shows when the window opens.
    for (QWidget *w : second)
        w->hide();
}

void Help1::showPage(int page)
{
    // Any value other than 1 chooses the first page, so showPage(2) or showPage(-1) both show page
    // 0.
    m_page = page == 1 ? 1 : 0;
    for (int p = 0; p < 2; ++p)
        for (QWidget *w : m_pages[p])
            w->setVisible(p == m_page);
    // Looks up the pager by the name it was built with; if no such child exists, the pages still
    // switch but nothing is relabelled.
    if (auto *pager = findChild<ClickLabel *>(QStringLiteral("moreme"))) {
        pager->setText(m_page == 0 ? QStringLiteral("Solve, Library") : QStringLiteral("Back"));
        pager->setToolTip(m_page == 0 ? QStringLiteral("Help on Solve and the Library")
                                      : QStringLiteral("Back to the catalogue"));
    }
}

} // namespace shell
