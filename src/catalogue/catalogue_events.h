#pragma once

#include "catalogue/catalogue_file.h"

#include <QObject>
#include <QString>

// What the catalogue's windows tell each other, so that none of them needs another's class.
namespace catalogue {

// The news of the catalogue: a window that changes it says so here, and the windows that show it
// listen. One object for the whole program.
class CatalogueNews : public QObject
{
    Q_OBJECT
public:
    static CatalogueNews &instance();

signals:
    // The data file was read whole: its records 1..15 as they stand.
    void catalogueRead(const catalogue::Catalogue &records);
    // An entry was stored at `slot` and becomes the selected entry.
    void entryStored(int slot, const storage::EquationRecord &record);
    // A confirmed deletion removed record `slot`; the records above it moved one place down.
    void recordDeleted(int slot);
    // The user answered Cancel to the deletion of the entry of `slot`.
    void deletionCancelled(int slot);
};

// The editor as the other windows see it.
class EntryEditor
{
public:
    virtual ~EntryEditor() = default;
    // Edit mode for the entry of `slot` (0: nothing is selected), whose record was `original`
    // when the edit began, with the four boxes filled from the main window's display.
    virtual void editEntry(int slot, const storage::EquationRecord &original, const QString &name,
                           const QString &equation, const QString &variables,
                           const QString &description) = 0;
    // Add mode with the four boxes filled from elsewhere (an entry of the Library) for review.
    virtual void reviewEntry(const QString &name, const QString &equation, const QString &variables,
                             const QString &description) = 0;
    virtual bool inEditMode() const = 0;
    // Whether the boxes hold text the user typed or chose, which nothing may replace unasked.
    virtual bool holdsUserText() const = 0;
};

// The open editor as an EntryEditor, or nullptr; `open` opens it first when it is closed.
EntryEditor *entryEditor(bool open);

} // namespace catalogue
