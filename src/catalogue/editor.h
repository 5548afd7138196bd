#pragma once

#include "shell/equation_sink.h"
#include "shell/windows.h"

#include <QtGlobal>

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

    // Edit mode, with the four boxes filled from the main window's display.
    void enterEditMode(const QString &name, const QString &equation, const QString &variables,
                       const QString &description);
    bool inEditMode() const;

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
    void setChoicesVisible(bool visible);
    void openImport(const char *windowName, bool hideFirst);

    QLineEdit *m_name = nullptr;
    QLineEdit *m_equation = nullptr;
    shell::LimitedTextEdit *m_variables = nullptr;
    QLineEdit *m_description = nullptr;
    shell::ClickLabel *m_retrieve = nullptr;
    shell::ClickLabel *m_cont1 = nullptr;
    shell::ClickLabel *m_cont2 = nullptr;
    shell::ClickLabel *m_choices[3] = {};
};

} // namespace catalogue
