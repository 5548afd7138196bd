#pragma once

#include "exchange/import_plan.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace catalogue {

// What an import from a JSON or CSV file would do, before anything is written: each entry of the
// file with the title it goes to, or why it is not added, the catalogue's limit of 15 and how
// many of its titles are free. An entry with characters the catalogue cannot hold gets the
// editor's question. Add stores the entries one at a time as the editor's Continue stores a new
// one; Cancel (or Escape) writes nothing. Modal.
class ImportPreview : public QDialog
{
    Q_OBJECT
public:
    // Reads the file and opens its preview over `parent`; a file that cannot be used, or that
    // holds more entries than the catalogue has free titles, is refused whole with a message and
    // nothing opens.
    static ImportPreview *openFor(QWidget *parent, const QString &path);

    const exchange::ImportPlan &plan() const { return m_plan; }
    // Adds what the list says, unless the data file changed since: then the list is made anew.
    void addEntries();

private:
    ImportPreview(QWidget *parent, const QString &path, const exchange::Entries &entries);
    void buildDesign(const QString &path);
    // The editor's question for each entry that keeps every other rule, in the file's order.
    void askAboutCharacters();
    exchange::ImportPlan planNow() const;
    void showPlan();

    exchange::Entries m_entries;
    QList<exchange::Unstorable> m_answers; // one per entry
    exchange::ImportPlan m_plan;
    QLabel *m_summary = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace catalogue
