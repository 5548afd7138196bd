#include "shell/about_window.h"

#include "shell/artwork.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/message_box.h"
#include "shell/window_names.h"

#include <QDesktopServices>
#include <QShortcut>

namespace shell {

namespace {

LinkSeam &linkSeam()
{
    // A function-local static, so the seam exists before its first use and stays empty until one
    // is set.
    static LinkSeam s;
    return s;
}

} // namespace

void setLinkSeam(LinkSeam seam) { linkSeam() = std::move(seam); }

bool openWebAddress(const QUrl &url)
{
    // An empty std::function tests false, so the desktop's handler is used until a test sets one,
    // and setting an empty function goes back to it.
    if (linkSeam())
        return linkSeam()(url);
    return QDesktopServices::openUrl(url);
}

// CustomizeWindowHint keeps only the hints listed with it, so the frame has a title and a close
// button but no minimise or maximise button.
frmAbout::frmAbout()
    : Window(QString::fromLatin1(WindowName::About),
             Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Vontrel"));
    setWindowIcon(Artwork::aboutWindowIcon());
    sizeWindow(this, 7110, 4395);
    setBackground(this, Palette::White);

    // A label with no text, used only as the teal band down the left edge; every other control
    // starts to its right, from 2640 twips.
    auto *band = new QLabel(this);
    band->setObjectName(QStringLiteral("Label6"));
    place(band, {0, 0, 2055, 4455});
    setBackground(band, Palette::DarkTeal);

    auto *name =
        designLabel(this, QStringLiteral("Label7"), QStringLiteral("Vontrel"),
                    {2640, 600, 3855, 615}, designFont(QStringLiteral("Verdana"), 18, Bold));
    setTextColour(name, Palette::DarkGrey);
    designLabel(this, QStringLiteral("Label2"), QStringLiteral("Version 1.0.1"),
                {2640, 1200, 1695, 375}, designFont(QStringLiteral("Arial"), 11.25));
    designLabel(this, QStringLiteral("Label3"), QStringLiteral("by Plenwick"),
                {3360, 1800, 2175, 375}, designFont(QStringLiteral("Arial"), 12));
    new LineControl(this, QStringLiteral("Line1"), {2640, 2280, 6840, 2280},
                    Palette::systemWindowText());
    // The notice is set by the load step.
    m_notice = designLabel(this, QStringLiteral("Label4"), QString(), {2640, 2520, 3975, 615},
                           dialogFont());

    // The silver rectangle frames the hint and the link, from 3120 to 5895 twips across and from
    // 3120 to 3975 down.
    auto *frame = new ShapeControl(this, QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle,
                                   Palette::Silver);
    place(frame, {3120, 3120, 2775, 855});
    designLabel(this, QStringLiteral("Label1"), QStringLiteral("Follow link for more products."),
                {3480, 3240, 2295, 255}, dialogFont());

    // The link shows the short address, but openLink opens the full one.
    auto *link =
        new ClickLabel(this, QStringLiteral("Label5"), QString::fromLatin1(MakerWebAddressText));
    place(link, {3240, 3480, 2535, 255});
    link->setFont(designFont(QStringLiteral("Arial"), 11.25));
    link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setHandCursor(link);
    link->setKind(ClickLabel::Kind::Link);
    connect(link, &ClickLabel::clicked, this, &frmAbout::openLink);

    // A picture that acts as the Close button; Escape also closes the window.
    auto *closePicture = new ClickLabel(this, QStringLiteral("Image2"));
    place(closePicture, {6000, 3960, 885, 330});
    closePicture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    showPicture(closePicture, Artwork::CloseButtonFile);
    closePicture->setToolTip(QStringLiteral("Close"));
    closePicture->setAccessibleName(QStringLiteral("Close"));
    connect(closePicture, &ClickLabel::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
}

QString frmAbout::copyrightNotice()
{
    return QStringLiteral("Copyright ") + QChar(0xA9) +
           QStringLiteral(" Plenwick. All rights reserved.");
}

void frmAbout::load()
{
    // The same place on every opening: the outer top-left corner at 2000, 400 twips, the size as
    // designed; then shown above the program's other windows.
    move(px(LoadLeft), px(LoadTop));
    show();
    raise();
    m_notice->setText(copyrightNotice());
}

void frmAbout::openLink()
{
    // A false answer from the handler or the seam shows a message naming the short address, so the
    // user can visit it by hand.
    if (!openWebAddress(QUrl(QString::fromLatin1(MakerWebAddress))))
        showMessage(QStringLiteral("The web page %1 could not be opened. Please visit it in your "
                                   "web browser.")
                        .arg(QString::fromLatin1(MakerWebAddressText)));
}

} // namespace shell
