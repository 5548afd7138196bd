#pragma once

#include "shell/equation_sink.h"
#include "shell/windows.h"
#include "storage/equation_record.h"

#include <QtGlobal>

class QLabel;
class QLineEdit;

namespace shell {
class ClickLabel;
class LimitedTextEdit;
} // namespace shell

namespace catalogue {

class Form1;

// Form2, the add/edit dialog. Its mode is which Continue is visible: cont1 adds the entry at the
// next free slot, cont2 writes it back over the selected record. Both copy the four texts into
// the main window's display, set the slot's title, store the record and close the dialog.
class Form2 : public shell::Window, public shell::EquationSink
{
    Q_OBJECT
public:
    Form2();

    // Edit mode for the entry of `slot` (0: nothing is selected), whose record was `original`
    // when the edit began, with the four boxes filled from the main window's display.
    void enterEditMode(int slot, const storage::EquationRecord &original, const QString &name,
                       const QString &equation, const QString &variables,
                       const QString &description);
    bool inEditMode() const;

    // Add mode with the four boxes filled from elsewhere (an entry of the Library) for the user
    // to review: Continue adds it as any add does.
    void fillForReview(const QString &name, const QString &equation, const QString &variables,
                       const QString &description);

    // A confirmed deletion removed record `slot`: the entry being edited moves down with the
    // records above it, or is gone when it was that record.
    void recordDeleted(int slot);
    int editedSlot() const { return m_editSlot; }

    // The import windows hand a chosen equation over here.
    void setEquationText(const QString &equation) override;

    // The record number the last Continue wrote (or tried to write).
    qint32 LastRecord = 0;

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDesign();
    void addEntry();
    void writeBack();
    void store(bool adding);
    bool storeEdit(const storage::EquationRecord &record);
    int storeAdd(const storage::EquationRecord &record, class Form1 *main);
    void updateCharacterNote();
    void setChoicesVisible(bool visible);
    void openChoicesMenu();
    void escape();
    // Opens an import window and hides the Retrieve choices. With `hideFirst` they are hidden
    // before the window opens: the ZR window's open-file dialog is modal, and the choices must not
    // stand over it, nor stay when the window closes itself while opening.
    void openImport(const char *windowName, bool hideFirst);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_equation = nullptr;
    shell::LimitedTextEdit *m_variables = nullptr;
    QLineEdit *m_description = nullptr;
    shell::ClickLabel *m_retrieve = nullptr;
    shell::ClickLabel *m_cont1 = nullptr;
    shell::ClickLabel *m_cont2 = nullptr;
    shell::ClickLabel *m_choices[3] = {};
    QLabel *m_note = nullptr;
    // The slot being edited (0: none selected; Deleted: the entry was deleted meanwhile) and its
    // record as it was when the edit began.
    static constexpr int Deleted = -1;
    int m_editSlot = 0;
    storage::EquationRecord m_original;
};

} // namespace catalogue
