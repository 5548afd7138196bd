// The plot's design: the range above, the curve and the table of points in tabs, the files below.
#include "catalogue/plot_panel.h"

#include "shell/plot_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace catalogue {

namespace {

// The number of points swept when the panel opens, and the largest number the spin box allows.
constexpr int DefaultPoints = 400;
constexpr int MostPoints = 10'000;

} // namespace

// Stacks the range controls, the message, the Curve and Points tabs and the buttons from top to
// bottom, then connects point choice and the Ctrl+D and Print keys.
void PlotPanel::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildControls());
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("plotMessage"));
    // Selectable, so that a message can be copied.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_message);

    m_tabs = new QTabWidget(this);
    m_view = new shell::PlotView(m_tabs);
    m_view->setObjectName(QStringLiteral("plotView"));
    m_table = new QTableWidget(m_tabs);
    m_table->setObjectName(QStringLiteral("pointsTable"));
    m_table->setAccessibleName(QStringLiteral("Points of the plot"));
    // Read-only: activating a cell takes its point rather than editing it.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabs->addTab(m_view, QStringLiteral("Curve"));
    m_tabs->addTab(m_table, QStringLiteral("Points"));
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buildButtons());

    // A point of the difference is no solution: only the curve across gives values to take.
    connect(m_view, &shell::PlotView::pointChosen, this, [this](int point, int column) {
        if (!m_differenceShown)
            takePoint(point, column);
    });
    connect(m_table, &QTableWidget::cellActivated, this, [this](int row, int column) {
        // When there are roots, the table's first row is the solution, so table row r is point r −
        // 1; column 0 has no value to take, so table column c is curve c − 1. Example: row 3,
        // column 2 gives point 2, curve 1.
        const int first = m_roots.empty() ? 0 : 1;
        if (!m_differenceShown && row >= first && column >= 1)
            takePoint(row - first, column - 1);
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this), &QShortcut::activated, this,
            [this] { showDifference(!m_differenceShown); });
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this,
            &PlotPanel::print);
}

// The Solve window's own Escape (a shortcut of its window) is matched while its plot, a tool
// window of it, is active, and two shortcuts of one key do nothing: the plot takes its Escape
// before any shortcut is looked for, and closes.
bool PlotPanel::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Accepting the override makes Qt deliver the key to keyPressEvent instead of matching
            // shortcuts; Escape with any modifier goes on as usual.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void PlotPanel::keyPressEvent(QKeyEvent *event)
{
    // close deletes the panel, since it was created with Qt::WA_DeleteOnClose.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(event);
}

QWidget *PlotPanel::buildControls()
{
    auto *controls = new QWidget(this);
    auto *row = new QHBoxLayout(controls);
    row->setContentsMargins(0, 0, 0, 0);
    // The label becomes the widget's buddy, so its mnemonic moves focus there. The accessible name
    // is the text without '&', e.g. "&Across" becomes "Across", and the help text serves as both
    // tooltip and accessible description.
    const auto labelled = [&](const QString &text, QWidget *w, const QString &name,
                              const QString &help) {
        auto *label = new QLabel(text, controls);
        label->setBuddy(w);
        w->setObjectName(name);
        w->setAccessibleName(QString(text).remove(u'&'));
        w->setToolTip(help);
        w->setAccessibleDescription(help);
        row->addWidget(label);
        row->addWidget(w);
    };
    m_across = new QComboBox(controls);
    labelled(QStringLiteral("&Across"), m_across, QStringLiteral("across"),
             QStringLiteral("The variable along the bottom of the plot"));
    m_from = new QLineEdit(controls);
    labelled(QStringLiteral("&From"), m_from, QStringLiteral("plotFrom"),
             QStringLiteral("The first value across, with a unit if you like"));
    m_to = new QLineEdit(controls);
    labelled(QStringLiteral("&to"), m_to, QStringLiteral("plotTo"),
             QStringLiteral("The last value across, with a unit if you like"));
    m_points = new QSpinBox(controls);
    // The lowest count the Sweeper accepts is the spin box's minimum.
    m_points->setRange(solve::Sweeper::MinCount, MostPoints);
    m_points->setValue(DefaultPoints);
    labelled(QStringLiteral("&Points"), m_points, QStringLiteral("points"),
             QStringLiteral("How many values across are solved"));
    m_logAcross = new QCheckBox(QStringLiteral("&Log across"), controls);
    m_logAcross->setObjectName(QStringLiteral("logAcross"));
    m_logValues = new QCheckBox(QStringLiteral("Lo&g values"), controls);
    m_logValues->setObjectName(QStringLiteral("logValues"));
    row->addWidget(m_logAcross);
    row->addWidget(m_logValues);

    // activated is emitted only when the user picks a row, not when fillAcross sets the index, so
    // this marks a user choice; the new row gets its default range.
    connect(m_across, &QComboBox::activated, this, [this] {
        m_userAcross = true;
        m_userRange = false;
        acrossChosen();
    });
    // textEdited rather than textChanged, so the numbers defaultRange writes are not taken as a
    // range typed by the user.
    for (QLineEdit *box : {m_from, m_to})
        connect(box, &QLineEdit::textEdited, this, [this] {
            m_userRange = true;
            scheduleRestart();
        });
    connect(m_points, &QSpinBox::valueChanged, this, &PlotPanel::scheduleRestart);
    // Log across changes which values are swept, so the sweep restarts; Log values only changes
    // the view.
    connect(m_logAcross, &QCheckBox::toggled, this, &PlotPanel::scheduleRestart);
    connect(m_logValues, &QCheckBox::toggled, this,
            [this](bool on) { m_view->setLogarithmic(m_logAcross->isChecked(), on); });
    return controls;
}

QWidget *PlotPanel::buildButtons()
{
    auto *buttons = new QWidget(this);
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const QString &text, const QString &name) {
        auto *b = new QPushButton(text, buttons);
        b->setObjectName(name);
        // With autoDefault off, no button becomes the default that Enter in a range box would
        // press.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    m_differenceButton = button(QStringLiteral("&Difference"), QStringLiteral("difference"));
    m_differenceButton->setCheckable(true);
    m_differenceButton->setAccessibleName(QStringLiteral("The two sides' difference"));
    const QString help = QStringLiteral("The two sides' difference against the unknown around its "
                                        "roots, and back to the curve across (Ctrl+D)");
    m_differenceButton->setToolTip(help);
    m_differenceButton->setAccessibleDescription(help);
    connect(m_differenceButton, &QPushButton::toggled, this, &PlotPanel::showDifference);
    connect(button(QStringLiteral("Save P&NG…"), QStringLiteral("savePng")), &QPushButton::clicked,
            this, [this] { chooseFile(Format::Png); });
    connect(button(QStringLiteral("Save &SVG…"), QStringLiteral("saveSvg")), &QPushButton::clicked,
            this, [this] { chooseFile(Format::Svg); });
    connect(button(QStringLiteral("Save &CSV…"), QStringLiteral("saveCsv")), &QPushButton::clicked,
            this, [this] { chooseFile(Format::Csv); });
    QPushButton *print = button(QStringLiteral("P&rint…"), QStringLiteral("printPlot"));
    print->setToolTip(QStringLiteral("Print the plot as shown (Ctrl+P)"));
    print->setAccessibleDescription(print->toolTip());
    connect(print, &QPushButton::clicked, this, &PlotPanel::print);
    // The stretch pushes Close to the right end of the row.
    row->addStretch(1);
    connect(button(QStringLiteral("Close"), QStringLiteral("closePlot")), &QPushButton::clicked,
            this, &QWidget::close);
    return buttons;
}

} // namespace catalogue
