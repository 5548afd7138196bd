#pragma once

#include "solve/difference.h"
#include "solve/sweep.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QTimer;

namespace shell {
class PlotView;
}

namespace catalogue {

class SolveWindow;

// What stands in for the print dialog: true to print with the printer as it was set up.
using PrintSeam = std::function<bool(QPrinter &printer)>;
void setPrintSeam(PrintSeam seam);

// The plot of the Solve window's equation: the unknown against any other variable across a
// range, the other values as the rows give them. It computes a piece at a time so the windows
// keep responding, and starts again whenever a value, the equation or the range changes. The
// points are also a table (the solution as it stands first), and can be saved as PNG, SVG or
// CSV, or printed. A tool window of the Solve window; a chosen point goes into the rows. Its
// second view shows the two sides' difference against the unknown around the roots.
class PlotPanel : public QWidget
{
    Q_OBJECT
public:
    // Opens the plot of `solve`'s equation, or brings it forward.
    static PlotPanel *openFor(SolveWindow *solve);
    explicit PlotPanel(SolveWindow *solve);
    ~PlotPanel() override;

    enum class Format { Png, Svg, Csv };
    // Writes the plot as shown (PNG, SVG) or its points (CSV); false with a message shown when
    // the file cannot be written.
    bool saveTo(const QString &path, Format format);

    // Starts the sweep again from what the windows hold now.
    void restart();
    // Whether a sweep is under way or about to start again.
    bool computing() const;
    const solve::SweepResult &result() const { return m_result; }
    // Puts a point's values into the Solve window's rows.
    void takePoint(int point, int column);

    // The two sides' difference around the roots instead of the curve across, or back.
    void showDifference(bool on);
    bool differenceShown() const { return m_differenceShown; }
    const solve::DifferenceResult &difference() const { return m_difference; }

    // Asks for a printer (the print dialog, or its seam) and prints the plot as shown.
    void print();
    // The plot as shown, as large as the page takes it; false when the printer cannot start.
    bool printTo(QPrinter &printer);

signals:
    void finished();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    static QString sentence(const QString &message);
    // The axes' ticks at 1-2-5 steps, with prefixes of these units.
    void setUnitTicks(const QString &xUnit, const QString &yUnit);
    void build();
    QWidget *buildControls();
    QWidget *buildButtons();
    void equationShown();
    void watchRows();
    void fillAcross();
    void acrossChosen();
    void defaultRange();
    void scheduleRestart();
    void work();
    void showResult();
    void showSummary();
    void showTable();
    void showMessage(const QString &text);
    void solutionNow();
    QString describe(int point, int column) const;
    void chooseFile(Format format);
    void computeDifference();
    void plotDifference();
    void showDifferenceTable();
    QString describeDifference(int point, int column) const;

    QPointer<SolveWindow> m_solve;
    std::unique_ptr<solve::Solver> m_solver;
    std::unique_ptr<solve::Sweeper> m_sweeper;
    solve::SweepResult m_result;
    std::vector<double> m_roots; // the solution at the swept variable's own value
    double m_rootsAt = 0;
    QString m_unknown;
    bool m_taking = false;
    bool m_userAcross = false; // the row across chosen by the user, not by default
    bool m_userRange = false;  // the range typed by the user
    bool m_differenceShown = false;
    solve::DifferenceResult m_difference;

    QComboBox *m_across = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QSpinBox *m_points = nullptr;
    QCheckBox *m_logAcross = nullptr;
    QCheckBox *m_logValues = nullptr;
    QPushButton *m_differenceButton = nullptr;
    QLabel *m_message = nullptr;
    QTabWidget *m_tabs = nullptr;
    shell::PlotView *m_view = nullptr;
    QTableWidget *m_table = nullptr;
    QTimer *m_restart = nullptr;
    QTimer *m_slices = nullptr;
};

} // namespace catalogue
