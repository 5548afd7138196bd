#pragma once

#include "solve/uncertain_text.h"
#include "solve/uncertainty.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QLabel;
class QListWidget;
class QMenu;
class QWidget;

namespace solve {
class Solver;
struct Solution;
struct Unit;
} // namespace solve

namespace catalogue {

// What the Solve window shows of measured values: the uncertainties typed in its value boxes,
// taken off on their way to the solver; each solution with its own ("p = 99.8 ± 1.4 kPa"), or the
// range from the inputs' extremes where first order is not enough; under the solutions, which
// input adds how much of the chosen one's variance; and its copy forms in the solutions' menu.
class UncertaintyView : public QObject
{
    Q_OBJECT
public:
    UncertaintyView(QWidget *window, QListWidget *solutions);

    // A new solve: nothing typed, nothing carried.
    void clear();
    // A box's text on its way to the solver: the value alone.
    QString take(const QString &variable, const QString &typed);
    // Carries the uncertainties typed through the solution. Throws SolveError for one that
    // cannot be read or is of another kind than its value.
    void carry(const solve::Solver &solver, const solve::Solution &solution);

    // Solution `index` as the list shows it in `unit`: `plain` ("99.8 kPa") with its
    // uncertainty, or `plain` as it is when no input has one.
    QString shown(int index, const QString &plain, const solve::Unit &unit, int digits);
    // "Copy “99.8 ± 1.4 kPa”", "Copy as “99.8(14) kPa”", "Copy as LaTeX …" for solution `index`.
    void addCopyActions(QMenu &menu, int index);
    // Solution `index` in siunitx with its uncertainty ("\qty{99.8(14)}{\kilo\pascal}"), or
    // nothing when it carries none.
    std::optional<QString> siunitx(int index) const;

    QLabel *contributions() const { return m_contributions; }

private:
    const solve::UncertainValue *carried(int index) const;
    void showContributions(int index);

    QListWidget *m_solutions;
    QLabel *m_contributions;
    solve::TypedUncertainties m_typed;
    std::optional<QString> m_error;
    std::optional<solve::UncertainSolution> m_carried;
    QList<solve::Unit> m_units; // the unit each solution is shown in
};

} // namespace catalogue
