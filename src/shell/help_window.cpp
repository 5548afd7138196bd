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

const QStringList kHowTo = {
    QStringLiteral("To add a new record, click the New menu item. The Add New dialog appears."),
    QStringLiteral("1. Enter a name for your equation."),
    QStringLiteral("2. Enter the equation."),
    QStringLiteral("3. Enter a description."),
    QStringLiteral("4. Define variables."),
    QStringLiteral("You may also import equations used in Elvane. Click the Retrieve button and "
                   "choose an Elvane file. *"),
};

QLabel *text(QWidget *parent, const char *name, const QString &text, const TwipsRect &where,
             const QFont &font, const QColor &colour = Palette::Black)
{
    QLabel *label = designLabel(parent, QString::fromLatin1(name), text, where, font);
    setTextColour(label, colour);
    return label;
}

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

Help1::Help1()
    : Window(QString::fromLatin1(WindowName::Help),
             Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Help"));
    setWindowIcon(Artwork::mainWindowIcon());
    resize(px(10530), px(7350));
    setBackground(this, Palette::White);

    const QFont arial9 = designFont(QStringLiteral("Arial"), 9);
    text(this, "Label7", QStringLiteral("Vontrel"), {240, 240, 3015, 375},
         designFont(QStringLiteral("Verdana"), 14.25, Bold), Palette::DarkGrey);
    text(this, "Label1", kIntroduction.join(u'\n'), {360, 720, 3615, 3015}, arial9);
    new LineControl(this, QStringLiteral("Line1"), {360, 3840, 4080, 3840},
                    Palette::systemWindowText());
    text(this, "Label2", kHowTo.join(u'\n'), {360, 4080, 3615, 2655}, arial9);
    text(this, "Label3", QStringLiteral("*Requires Elvane, Elvane ZR, or Elvane(w). "),
         {360, 6600, 3255, 255}, designFont(QStringLiteral("Arial"), 8.25, Italic),
         Palette::DarkRed);
    text(this, "Label5", QStringLiteral("Data automatically saves."), {360, 6960, 2895, 255},
         arial9);
    text(this, "Label4", QStringLiteral("Data and equations may be entered with any characters."),
         {4920, 6840, 3855, 255}, designFont(QStringLiteral("Arial Narrow"), 8.25));
    image(this, "Image1", Artwork::AnnotatedMainWindowFile, {4440, 360, 6000, 3210})
        ->setAccessibleName(QStringLiteral("The main window, its parts named"));
    image(this, "Image2", Artwork::EditorFile, {4800, 3960, 3750, 2745})
        ->setAccessibleName(QStringLiteral("The Add New dialog with a sample entry"));

    auto *closeme = labelButton(
        this,
        {"closeme", "Close", {9240, 6840, 1095, 345}, LabelLook::Button, "Close Help", false});
    connect(closeme, &ClickLabel::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    centreOnScreen(this);
}

} // namespace shell
