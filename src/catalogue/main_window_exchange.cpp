// The main window's way out and in: Export (Ctrl+S), Import (Ctrl+I) and Print (Ctrl+P), on the
// menu of the title strip's last command "..." and on their keys. They take the chosen titles, or
// the whole catalogue when none is chosen.
#include "catalogue/main_window.h"

#include "catalogue/exchange_dialogs.h"
#include "catalogue/import_preview.h"
#include "shell/controls.h"
#include "shell/handlers.h"

#include <QMenu>
#include <QShortcut>

namespace catalogue {

using namespace shell;

namespace {

// The commands on the menu of the title strip's last command, with their keys.
const QString kChooseFile = QStringLiteral("Export, Import, Print");
const QString kNotRead = QStringLiteral("The catalogue could not be read.");
struct FileCommand
{
    const char *caption;
    QKeySequence keys;
    void (Form1::*act)();
};
const FileCommand kFileCommands[] = {
    {"Export\u2026", QKeySequence(Qt::CTRL | Qt::Key_S), &Form1::exportEntries},
    {"Import\u2026", QKeySequence(Qt::CTRL | Qt::Key_I), &Form1::importEntries},
    {"Print\u2026", QKeySequence(Qt::CTRL | Qt::Key_P), &Form1::printEntries},
};

} // namespace

void Form1::buildFileCommands(QWidget *strip)
{
    strip->findChild<ClickLabel *>(QStringLiteral("fileme"))->setAccessibleName(kChooseFile);
    for (const FileCommand &c : kFileCommands)
        connect(new QShortcut(c.keys, this), &QShortcut::activated, this, c.act);
}

void Form1::showFileMenu()
{
    auto *command = findChild<ClickLabel *>(QStringLiteral("fileme"));
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("fileMenu"));
    menu.setAccessibleName(kChooseFile);
    for (const FileCommand &c : kFileCommands)
        menu.addAction(QString::fromUtf8(c.caption), this, c.act)->setShortcut(c.keys);
    menu.exec(command->mapToGlobal(QPoint(0, command->height())));
}

exchange::Entries Form1::chosenEntries() const
{
    exchange::Entries all = exchange::entriesOf(exchange::readCatalogue());
    const QList<int> chosen = chosenSlots();
    if (chosen.isEmpty())
        return all;
    exchange::Entries entries;
    for (const exchange::Entry &e : all)
        if (chosen.contains(e.slot))
            entries << e;
    return entries;
}

void Form1::exportEntries()
{
    orShowMessage(kNotRead, [&] { catalogue::exportEntries(this, chosenEntries()); });
}

void Form1::printEntries()
{
    orShowMessage(kNotRead, [&] { catalogue::printEntries(this, chosenEntries()); });
}

void Form1::importEntries()
{
    orShowMessage(kNotRead, [&] {
        const QString path = exchangeDialogs().importFile(this);
        if (!path.isEmpty())
            ImportPreview::openFor(this, path);
    });
}

} // namespace catalogue
