#pragma once

#include "shell/windows.h"

#include <QUrl>

#include <functional>

class QLabel;

namespace shell {

// The maker's web address: as the About window shows it, and as it is opened.
inline constexpr auto MakerWebAddressText = "www.plenwick.com";
inline constexpr auto MakerWebAddress = "https://www.plenwick.com/";

// Hands a web address to the desktop's default handler (the web browser) without waiting for it;
// false when no handler takes it. Tests put their own recorder in its place; an empty function
// restores the desktop's.
using LinkSeam = std::function<bool(const QUrl &url)>;
void setLinkSeam(LinkSeam seam);
bool openWebAddress(const QUrl &url);

// frmAbout, the About window: name, version, maker, copyright notice and a link to the maker's
// web address. Its load step puts it at the same place on the screen every time it is opened.
class frmAbout : public Window
{
    Q_OBJECT
public:
    // Where the load step puts the window's outer top-left corner, in twips.
    static constexpr int LoadLeft = 2000;
    static constexpr int LoadTop = 400;

    frmAbout();

    void load() override;

    static QString copyrightNotice();

private:
    void openLink();

    QLabel *m_notice = nullptr;
};

} // namespace shell
