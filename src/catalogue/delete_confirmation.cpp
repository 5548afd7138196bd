/*
 * Shows a frameless question window whose Delete and Cancel labels, Escape and a close without an
 * answer all lead to answer(). That method acts once: on Delete it swaps the scratch file in for
 * the data file, using the compaction handed in through setCompaction. A replacement refused
 * because the file changed meanwhile is reported to the user. Either way it reopens the main
 * window, sends the selected slot as deleted or cancelled, and closes.
 */
#include "catalogue/delete_confirmation.h"

#include "catalogue/catalogue_events.h"
#include "catalogue/deletion.h"
#include "shell/accessibility.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "shell/window_names.h"
#include "storage/special_folder.h"

#include <QShortcut>

namespace catalogue {

using namespace shell;

namespace {
const QString kChangedMeanwhile =
    QStringLiteral("The catalogue was changed by another copy of the program while the deletion "
                   "waited. Nothing was deleted.");
constexpr LabelButtonDesign kDelete{
    "Label1", "Delete", {720, 900, 1095, 345}, LabelLook::Button, "Delete record"};
constexpr LabelButtonDesign kCancel{
    "Label2", "Cancel", {2400, 900, 1095, 345}, LabelLook::Button, "Cancel action"};

} // namespace

Form3::Form3()
    : Window(QString::fromLatin1(WindowName::DeleteConfirmation),
             Qt::Tool | Qt::FramelessWindowHint)
{
    sizeWindow(this, 4470, 1455);
    setBackground(this, Palette::LightGrey);

    auto *strip = new TitleStrip(this);
    place(strip, {0, 0, 4455, 375});

    designLabel(this, QStringLiteral("Label3"),
                QStringLiteral("Are you sure you want to delete this record?"),
                {240, 480, 4095, 495}, designFont(QStringLiteral("Arial"), 9.75));

    ClickLabel *yes = labelButton(this, kDelete);
    connect(yes, &ClickLabel::clicked, this, &Form3::confirm);
    connect(labelButton(this, kCancel), &ClickLabel::clicked, this, &Form3::cancel);
    // The user has just asked to delete: the focus starts on Delete.
    yes->setFocus();
    setAccessibleRole(this, QAccessible::AlertMessage);
    setAccessibleName(QStringLiteral("Are you sure you want to delete this record?"));

    auto *outline = new ShapeControl(this, QStringLiteral("Shape1"), ShapeControl::Kind::Rectangle,
                                     Palette::systemWindowText());
    place(outline, {0, 0, 4455, 1455});

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &Form3::cancel);

    centreOnScreen(this);
}

void Form3::confirm() { answer(true); }

void Form3::cancel() { answer(false); }

void Form3::answer(bool deleteRecord)
{
    // Only the first answer acts: later clicks, Escape or closing() return here, so the file step
    // and the news happen at most once.
    if (m_answered)
        return;
    m_answered = true;
    orReportAndEnd([&] {
        bool deleted = false;
        if (deleteRecord) {
            // The replacement happens only while the data file's stamp still equals the one
            // recorded when the compaction was built; false means another writer changed it
            // meanwhile.
            deleted = confirmCompactedCatalogue(storage::ScratchFilePath(), storage::DataFilePath(),
                                                m_compaction);
            if (!deleted)
                showMessage(kChangedMeanwhile);
        }
        openWindow(QString::fromLatin1(WindowName::Main));
        // The slot is the record the compaction left out, so listeners can tell which entry went
        // or stays.
        const int slot = static_cast<int>(m_compaction.selected);
        // An open editor follows the entry it edits to its new slot; after a Cancel the entry
        // the user nearly deleted is still the one selected.
        if (deleted)
            emit CatalogueNews::instance().recordDeleted(slot);
        else
            emit CatalogueNews::instance().deletionCancelled(slot);
        close();
    });
}

void Form3::closing()
{
    // Closed without an answer: the deletion is cancelled, and the main window comes back.
    if (!m_answered)
        cancel();
}

} // namespace catalogue
