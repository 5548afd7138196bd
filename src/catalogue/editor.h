#pragma once

#include "catalogue/catalogue_events.h"
#include "shell/equation_sink.h"
#include "shell/windows.h"
#include "storage/equation_record.h"

#include <QtGlobal>

class QLabel;
class QLineEdit;

namespace shell {
class ClickLabel;
class FieldBox;
class LimitedTextEdit;
} // namespace shell

namespace catalogue {

// Form2, the add/edit dialog. Its mode is which Continue is visible: cont1 adds the entry at the
// next free slot, cont2 writes it back over the selected record. Each box holds no more than its
// field of the data file, so what the main window shows after Continue is what was stored.
class Form2 : public shell::Window, public shell::EquationSink, public EntryEditor
{
    Q_OBJECT
public:
    Form2();

    void editEntry(int slot, const storage::EquationRecord &original, const QString &name,
                   const QString &equation, const QString &variables,
                   const QString &description) override;
    void reviewEntry(const QString &name, const QString &equation, const QString &variables,
                     const QString &description) override;
    bool inEditMode() const override;
    bool holdsUserText() const override { return m_userText; }

    // The import windows hand a chosen equation over here.
    void setEquationText(const QString &equation) override;

    // The record number the last Continue wrote (or tried to write).
    qint32 LastRecord = 0;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDesign();
    void buildBoxes();
    void addEntry();
    void writeBack();
    void store(bool adding);
    bool checkBeforeStoring(bool adding);
    bool equationReadable();
    bool storeEdit(const storage::EquationRecord &record);
    int storeAdd(const storage::EquationRecord &record);
    void recordDeleted(int slot);
    void fill(const QString &name, const QString &equation, const QString &variables,
              const QString &description);
    QString textOf(const QObject *box) const;
    void boxChanged(QObject *box);
    void boxRefused(QObject *box, const QString &field, int limit, const QString &leftOut,
                    bool typed);
    void updateNote();
    void setChoicesVisible(bool visible);
    void openChoicesMenu();
    void escape();
    // Opens an import window and hides the Retrieve choices. With `hideFirst` they are hidden
    // before the window opens: the ZR window's open-file dialog is modal, and the choices must not
    // stand over it, nor stay when the window closes itself while opening.
    void openImport(const char *windowName, bool hideFirst);

    shell::FieldBox *m_name = nullptr;
    shell::FieldBox *m_equation = nullptr;
    shell::LimitedTextEdit *m_variables = nullptr;
    shell::FieldBox *m_description = nullptr;
    QLabel *m_room = nullptr;
    shell::ClickLabel *m_retrieve = nullptr;
    shell::ClickLabel *m_cont1 = nullptr;
    shell::ClickLabel *m_cont2 = nullptr;
    shell::ClickLabel *m_choices[3] = {};
    QLabel *m_note = nullptr;
    // What the note line says beyond the characters the catalogue cannot hold: why the last
    // change was cut (kept while the box it names shows what the cut left), or why Solve cannot
    // read the equation (kept while the equation is unchanged; Continue then stores it as typed).
    struct Note
    {
        const QObject *box = nullptr;
        QString text;
        QString note;
        bool known = true; // whether `text` is the box's text after the change
    };
    Note m_cut;
    Note m_unreadable;
    bool m_filling = false;  // the program, not the user, is filling the boxes
    bool m_userText = false; // the boxes hold text the user typed or chose
    // The slot being edited (0: none selected; Deleted: the entry was deleted meanwhile) and its
    // record as it was when the edit began.
    static constexpr int Deleted = -1;
    int m_editSlot = 0;
    storage::EquationRecord m_original;
};

} // namespace catalogue
