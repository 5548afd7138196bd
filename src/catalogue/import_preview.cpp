/*
 * Previews an import before anything is written. entriesOf reads and checks a JSON or CSV file.
 * openFor plans the import against the catalogue on disk and refuses a plan that cannot go through
 * as a whole. The dialog then lists the plan line by line under a summary. m_answers holds one
 * Unstorable choice per entry, all SaveAsQuestionMark at first; askAboutCharacters turns a "no"
 * into LeaveOut and plans again. planNow reads the catalogue afresh on each call, so addEntries
 * can compare the titles against the list the user saw before it stores the entries one by one and
 * tells the windows through CatalogueNews.
 */
#include "catalogue/import_preview.h"

#include "base/error.h"
#include "catalogue/catalogue_events.h"
#include "catalogue/catalogue_file.h"
#include "exchange/formats.h"
#include "shell/chrome.h"
#include "shell/message_box.h"
#include "storage/entry_rules.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace catalogue {

using exchange::ImportPlan;
using exchange::PlannedEntry;
using exchange::Unstorable;

namespace {

const QString kOnlyJsonOrCsv = QStringLiteral("Only JSON and CSV files can be imported.");
const QString kNoEntries = QStringLiteral("%1 holds no entries to import.");
const QString kRefused = QStringLiteral("Nothing was imported: %1.");
const QString kChanged = QStringLiteral("The catalogue changed since this list was made. The list "
                                        "now shows what Add will do.");
const QString kNotAdded = QStringLiteral("Not every entry was added.\n\nError %1: %2");

// The trimmed name in curly quotes, or a 1-based number for a blank name: the unnamed entry at
// index 2 is shown as "entry 3".
QString entryLabel(const PlannedEntry &p, qsizetype index)
{
    const QString name = p.entry.name.trimmed();
    return name.isEmpty() ? QStringLiteral("entry %1").arg(index + 1)
                          : QStringLiteral("\u201c%1\u201d").arg(name);
}

// Slot 0 marks an entry left out, shown with its reason; otherwise the line gives its title and,
// when some characters are lost, which ones will be saved as "?".
QString lineOf(const PlannedEntry &p, qsizetype index)
{
    if (p.slot == 0)
        return QStringLiteral("Not added: %1 \u2014 %2").arg(entryLabel(p, index), p.reason);
    QString line = QStringLiteral("Added to title %1: %2").arg(p.slot).arg(entryLabel(p, index));
    if (!p.lost.isEmpty())
        line +=
            QStringLiteral(" (saved with \"?\" for: %1)").arg(storage::spacedCharacters(p.lost));
    return line;
}

// For example, 3 entries with 2 added, 1 left out and 4 titles free read "2 of 3 entries will be
// added, 1 will not." and then "4 of its titles are free", with storage::SlotCount as the limit.
QString summaryOf(const ImportPlan &plan)
{
    const int count = static_cast<int>(plan.entries.size());
    return QStringLiteral("%1 of %2 %3 will be added, %4 will not. The catalogue holds at most %5 "
                          "entries; %6 of its titles %7 free.")
        .arg(plan.added())
        .arg(count)
        .arg(count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"))
        .arg(plan.leftOut())
        .arg(storage::SlotCount)
        .arg(plan.freeSlots)
        .arg(plan.freeSlots == 1 ? QStringLiteral("is") : QStringLiteral("are"));
}

// The titles in entry order, with 0 for an entry left out; two plans with equal lists put every
// entry in the same place.
QList<int> slotsOf(const ImportPlan &plan)
{
    QList<int> titles;
    for (const PlannedEntry &p : plan.entries)
        titles << p.slot;
    return titles;
}

// The entries of the file, or nothing once the user was told why it cannot be used.
std::optional<exchange::Entries> entriesOf(const QString &path)
{
    // An unknown extension and a format that cannot be imported get the same message.
    const std::optional<exchange::Format> format = exchange::formatOfFile(path);
    if (!format || !exchange::canImport(*format)) {
        shell::showMessage(kOnlyJsonOrCsv);
        return std::nullopt;
    }
    // A read error is shown as given; an empty file is named by its file name alone, without its
    // folder.
    const exchange::ReadResult read = exchange::readImportFile(path, *format);
    if (!read.ok())
        shell::showMessage(read.error);
    else if (read.entries.isEmpty())
        shell::showMessage(kNoEntries.arg(QFileInfo(path).fileName()));
    else
        return read.entries;
    return std::nullopt;
}

} // namespace

// The first plan treats every entry with unstorable characters as left out, and serves only to
// decide whether the file is refused whole. A refusal on a full catalogue shows the same message
// the catalogue gives elsewhere, and nullptr is returned in every refusal.
ImportPreview *ImportPreview::openFor(QWidget *parent, const QString &path)
{
    const std::optional<exchange::Entries> entries = entriesOf(path);
    if (!entries)
        return nullptr;
    const ImportPlan plan = exchange::planImport(*entries, loadCatalogue(), Unstorable::LeaveOut);
    if (plan.refused) {
        // With no title free the catalogue says what it says to New.
        shell::showMessage(plan.freeSlots == 0 ? fullMessage()
                                               : kRefused.arg(exchange::refusalMessage(plan)));
        return nullptr;
    }
    // The dialog deletes itself on close (WA_DeleteOnClose), so the returned pointer stays valid
    // only while it is open. It is shown before the questions so that its list stands behind them.
    auto *preview = new ImportPreview(parent, path, *entries);
    preview->show();
    preview->askAboutCharacters();
    return preview;
}

// Every answer starts as SaveAsQuestionMark, so the first plan keeps such entries and the
// questions that follow decide about each one.
ImportPreview::ImportPreview(QWidget *parent, const QString &path, const exchange::Entries &entries)
    : QDialog(parent), m_entries(entries), m_answers(entries.size(), Unstorable::SaveAsQuestionMark)
{
    setObjectName(QStringLiteral("ImportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Application-modal: no other window takes input while the list is open.
    setWindowModality(Qt::ApplicationModal);
    buildDesign(path);
    m_plan = planNow();
    showPlan();
}

void ImportPreview::buildDesign(const QString &path)
{
    const QString title = QStringLiteral("Import from %1").arg(QFileInfo(path).fileName());
    setWindowTitle(title);
    setAccessibleName(title);
    setFont(shell::dialogFont());
    auto *layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);
    // Plain text, so that names from the file are never read as markup.
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setAccessibleName(QStringLiteral("What the import does"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("entries"));
    m_list->setAccessibleName(QStringLiteral("Entries of the file"));
    m_list->setMinimumSize(shell::px(7200), shell::px(3000));
    auto *buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(QStringLiteral("Add"), QDialogButtonBox::AcceptRole);
    m_add->setObjectName(QStringLiteral("add"));
    m_add->setAccessibleDescription(QStringLiteral("Adds the entries listed as added"));
    m_cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setAccessibleDescription(QStringLiteral("Closes the list; nothing is added"));
    // Only the starting state; showPlan moves the default to Cancel when nothing would be added.
    m_add->setDefault(true);
    connect(m_add, &QPushButton::clicked, this, &ImportPreview::addEntries);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    setTabOrder(m_list, m_add);
    setTabOrder(m_add, m_cancel);
}

// Reads the catalogue from disk on every call, so the plan reflects changes made by other windows
// since the last call.
ImportPlan ImportPreview::planNow() const
{
    return exchange::planImport(m_entries, loadCatalogue(), m_answers);
}

void ImportPreview::showPlan()
{
    // The current row is kept but clamped to the new list: row 5 of a list that now has 3 items
    // becomes 2, and no row (-1) becomes 0.
    const int current = m_list->currentRow();
    m_list->clear();
    for (qsizetype i = 0; i < m_plan.entries.size(); ++i)
        m_list->addItem(lineOf(m_plan.entries.at(i), i));
    m_list->setCurrentRow(std::max(0, std::min(current, m_list->count() - 1)));
    const QString summary = summaryOf(m_plan);
    m_summary->setText(summary);
    m_list->setAccessibleDescription(summary);
    setAccessibleDescription(summary);
    // With nothing to add, Enter closes the list.
    m_add->setEnabled(m_plan.added() > 0);
    m_add->setDefault(m_plan.added() > 0);
    m_cancel->setDefault(m_plan.added() == 0);
    (m_plan.added() > 0 ? static_cast<QWidget *>(m_list) : m_cancel)->setFocus();
}

// m_plan is read again on each pass, so an entry after a "no" is checked against the plan made
// after that answer. m_plan.entries is indexed like m_entries, one planned entry per entry of the
// file.
void ImportPreview::askAboutCharacters()
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Asked in the file's order: an earlier answer may change what a later entry meets.
        const PlannedEntry &p = m_plan.entries.at(i);
        // Only entries that would be added and that lose characters get the question.
        if (p.slot == 0 || p.lost.isEmpty())
            continue;
        m_list->setCurrentRow(static_cast<int>(i)); // the entry the question is about
        const Question q = cannotStoreQuestion(p.lost);
        // Yes keeps SaveAsQuestionMark; no leaves the entry out, and the list is rebuilt at once.
        if (!shell::askQuestion(q.text, q.yes, q.no)) {
            m_answers[i] = Unstorable::LeaveOut;
            m_plan = planNow();
            showPlan();
        }
    }
}

// The plan is made again from disk. When it is refused, or any entry's title differs from the list
// shown, the list is rebuilt, the user is told, and the dialog stays open for a second Add.
// Otherwise each planned entry is stored. A base::Error stops the adding and is shown by number
// and description; the dialog then closes, even after only some entries were added.
void ImportPreview::addEntries()
{
    try {
        const ImportPlan now = planNow();
        // For example, another window that took title 3 since the list was made gives the new plan
        // other titles, and so a different list.
        if (now.refused || slotsOf(now) != slotsOf(m_plan)) {
            m_plan = now;
            showPlan();
            shell::showMessage(kChanged);
            return;
        }
        // One at a time, as the editor adds a new entry: the first free title under the file's
        // lock, and the windows told.
        for (const PlannedEntry &p : now.entries) {
            if (p.slot == 0)
                continue;
            const storage::EquationRecord record = exchange::recordOf(p.entry);
            Catalogue onDisk;
            const int slot = addEntry(record, onDisk);
            // Sent whether or not the add succeeded, so that the windows see the file as it now
            // stands.
            emit CatalogueNews::instance().catalogueRead(onDisk);
            // Slot 0 means no title was free at the time of writing; the entries that remain are
            // not tried.
            if (slot == 0) {
                shell::showMessage(fullMessage());
                break;
            }
            emit CatalogueNews::instance().entryStored(slot, record);
        }
    } catch (const base::Error &e) {
        shell::showMessage(kNotAdded.arg(e.number()).arg(e.description()));
    }
    // Reached after every entry is added, after a full catalogue and after an error; the
    // changed-plan case returns before it.
    accept();
}

} // namespace catalogue
