// The plot of the Solve window on the real windows: its curves drawn where the points are, its
// table the same points as its CSV, a point taken into the rows by the mouse and the keys, the
// view zoomed and panned, the sweep started again when a value changes, and the files it saves.
#include "catalogue/main_window.h"
#include "catalogue/plot_panel.h"
#include "catalogue/solve_window.h"
#include "shell/plot_view.h"
#include "shell/windows.h"
#include "solve/quantity.h"
#include "support/test_support.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <functional>

using namespace testsupport;
using catalogue::PlotPanel;
using catalogue::SolveWindow;

namespace {

// Slot 1 has units in its variable lines (E in J, m in kg, v in m/s), which give the headings "E
// (J)" and "v (m/s)". Slot 2 has no variables, so its headings carry no unit. cleanup checks the
// data file still holds exactly these bytes after every test.
const std::vector<Row> kCatalogue = {
    {"Kinetic energy", "E = 0.5 m v^2", "E = energy: J\nm = mass: kg\nv = speed: m/s", "motion"},
    {"Quadratic", "x^2 + b x + c = 0", "", "two roots, then none"},
};

// The keys the README's keyboard table names for the plot: each part before its ":".
QStringList readmePlotKeys()
{
    // Each row of the "Plot" key table is split on "; ", and the text before the first ":" of each
    // part is kept as a key name. These names must equal the keys of the checks in
    // everyPlotKeyInTheReadmeWorks.
    QStringList keys;
    for (const QString &row : readmeKeyRows(QStringLiteral("Plot")))
        for (const QString &part : row.split(QStringLiteral("; ")))
            keys << part.section(u':', 0, 0);
    return keys;
}

QList<QStringList> csvRows(const QString &path)
{
    // A file that cannot be opened gives an empty list, so a failed save shows up as a missing
    // first row.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    // Lines end with CRLF. The empty piece after the last CRLF is dropped, and each remaining line
    // is split on every comma.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n")))
        if (!line.isEmpty())
            rows << line.split(u',');
    return rows;
}

bool nearColour(const QImage &image, QPointF at, const QColor &colour)
{
    // Looks at the 5×5 block of pixels centred on the rounded point and skips pixels outside the
    // image. It matches when the summed red, green and blue differences fall under 60. For
    // example, (250,10,10) against (255,0,0) sums to 25 and matches.
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint p(qRound(at.x()) + dx, qRound(at.y()) + dy);
            if (!image.rect().contains(p))
                continue;
            const QColor c = image.pixelColor(p);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60)
                return true;
        }
    return false;
}

} // namespace

// init writes kCatalogue before each test, and cleanup checks the data file is still byte for byte
// that catalogue.
class TestPlot : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

    // Solve opened on an entry with its values typed, and its plot computed.
    PlotPanel *plotOf(int slot, const QList<QPair<QString, QString>> &values)
    {
        // Opens Solve on the given slot, types each named value, clicks "plot" and waits for the
        // panel's first result. It returns null if Solve or the panel is missing, so callers
        // QVERIFY the result.
        SolveWindow *solve = openSolveFor(slot);
        if (!solve)
            return nullptr;
        for (const auto &[name, text] : values)
            solve->valueBox(name)->setText(text);
        click(solve, "plot");
        auto *panel = solve->findChild<PlotPanel *>();
        if (panel)
            finish(panel);
        return panel;
    }

    static void finish(PlotPanel *panel)
    {
        // Polls, processing events, for up to 20000 ms until the panel has stopped computing and
        // holds at least one x value.
        QTRY_VERIFY_WITH_TIMEOUT(!panel->computing() && !panel->result().xs.empty(), 20000);
    }

    static shell::PlotView *view(PlotPanel *panel)
    {
        // The PlotView child named "plotView" inside the panel.
        return panel->findChild<shell::PlotView *>(QStringLiteral("plotView"));
    }

private slots:
    void init()
    {
        sandbox = std::make_unique<Sandbox>();
        sandbox->writeCatalogue(kCatalogue);
    }
    void cleanup()
    {
        // A QCOMPARE in cleanup fails the test that just ran if it changed the catalogue file.
        QCOMPARE(sandbox->dataBytes(), catalogueBytes(kCatalogue));
        sandbox.reset();
    }

    // Around the swept value: E from 0.9 J to 90 J, v its two roots at each.
    void plotsTheUnknownAcrossAnotherRow()
    {
        // E = 9 and m = 2 give v = ±√(2·9/2) = ±3, two roots and so two curves. 0.9 and 90 are the
        // typed 9 divided and multiplied by ten. The marks are the two points of the current
        // solution.
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        QCOMPARE(child<QComboBox>(panel, "across")->currentData().toString(), QStringLiteral("E"));
        QCOMPARE(child<QLineEdit>(panel, "plotFrom")->text(), QStringLiteral("0.9"));
        QCOMPARE(child<QLineEdit>(panel, "plotTo")->text(), QStringLiteral("90"));
        QCOMPARE(panel->result().pointCount(), 400);
        QCOMPARE(panel->result().columnCount(), 2);
        QCOMPARE(child<QLabel>(panel, "plotMessage")->text(),
                 QStringLiteral("400 points, 2 curves."));
        // The solution as it stands is marked.
        QCOMPARE(view(panel)->data().marks.size(), std::size_t(2));
    }

    void curvePixelsWhereThePointsSay()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        shell::PlotView *v = view(panel);
        // Rendered at a fixed 600×400 through paintPlot, the same code that draws on screen, so
        // pixels can be checked against toPixel.
        v->resize(600, 400);
        QImage image(v->size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        v->paintPlot(painter, image.size());
        painter.end();
        const shell::PlotData &d = v->data();
        const QRect area = v->plotArea(image.size());
        int checked = 0;
        for (std::size_t c = 0; c < d.columns.size(); ++c)
            for (std::size_t i = 0; i < d.xs.size(); i += 7) {
                const QPointF at = v->toPixel(d.xs[i], d.columns[c][i], image.size());
                // Points within 3 px of the plot area's edge are skipped.
                if (!area.adjusted(3, 3, -3, -3).contains(at.toPoint()))
                    continue;
                QVERIFY2(nearColour(image, at, shell::PlotView::curveColour(int(c))),
                         qPrintable(QStringLiteral("point %1 of curve %2").arg(i).arg(c)));
                ++checked;
            }
        // Every seventh of 400 points gives 58 indices per curve, 116 over two curves. More than
        // 100 checked means nearly all of them fell inside the plot area and matched.
        QVERIFY(checked > 100);
        // Between the two curves (v = 0) nothing is drawn.
        const QPointF middle = v->toPixel(d.xs[200], 0, image.size());
        QVERIFY(!nearColour(image, middle, shell::PlotView::curveColour(0)));
        QVERIFY(!nearColour(image, middle, shell::PlotView::curveColour(1)));
    }

    // The table a screen reader reads: the solution first, then the CSV's rows.
    void accessibleTableMatchesTheCsv()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        const QString path = sandbox->localAppData() + QStringLiteral("/points.csv");
        QVERIFY(panel->saveTo(path, PlotPanel::Format::Csv));
        const QList<QStringList> csv = csvRows(path);
        // The CSV's first row is the headings with units: the swept E, then v for each of its two
        // roots.
        QCOMPARE(csv.first(), (QStringList{"E (J)", "v (m/s)", "v (m/s)"}));

        auto *table = child<QTableWidget>(panel, "pointsTable");
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(table);
        QVERIFY(a && a->tableInterface());
        QAccessibleTableInterface *t = a->tableInterface();
        // One row for the current solution plus the CSV's data rows, that is, its rows less the
        // heading row.
        QCOMPARE(t->rowCount(), 1 + csv.size() - 1);
        QCOMPARE(t->columnCount(), 3);
        const auto cell = [&](int r, int c) {
            QAccessibleInterface *i = t->cellAt(r, c);
            return i ? i->text(QAccessible::Name) : QStringLiteral("?");
        };
        QCOMPARE(cell(0, 0), QStringLiteral("9"));
        // The shown −3 uses the minus sign U+2212, not a hyphen.
        QCOMPARE(cell(0, 1), QStringLiteral("−3"));
        QCOMPARE(cell(0, 2), QStringLiteral("3"));
        for (int r = 1; r < csv.size(); ++r)
            for (int c = 0; c < 3; ++c) {
                const QString shown = cell(r, c);
                const QString exact = csv[r][c];
                // A cell with no solution is empty in both the table and the CSV. Others are read
                // back with readValueText and must match within a relative 1e-5.
                QCOMPARE(shown.isEmpty(), exact.isEmpty());
                if (exact.isEmpty())
                    continue;
                const double value = solve::readValueText(shown).number;
                QVERIFY2(std::abs(value - exact.toDouble()) <= 1e-5 * std::abs(exact.toDouble()),
                         qPrintable(shown + QStringLiteral(" vs ") + exact));
            }
    }

    void aPointGoesIntoTheRows()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        shell::PlotView *v = view(panel);
        auto *solve = solveWindow();
        // By the mouse: the upper curve at point 100.
        const shell::PlotData &d = v->data();
        // Point 100 of column 1, the upper curve with positive v, placed in the view's own pixel
        // coordinates.
        const QPointF at = v->toPixel(d.xs[100], d.columns[1][100], v->size());
        QTest::mouseMove(v, at.toPoint());
        QTest::mouseClick(v, Qt::LeftButton, {}, at.toPoint());
        // 'g' with 17 significant digits keeps the full double, so the typed values equal the
        // plotted point exactly.
        QCOMPARE(solve->valueBox("E")->text(), QString::number(d.xs[100], 'g', 17));
        QCOMPARE(solve->valueBox("v")->text(), QString::number(d.columns[1][100], 'g', 17));
        QVERIFY(v->accessibleDescription().startsWith(QStringLiteral("E = ")));

        // By the keys: Home, three steps right, down to the lower curve, Enter.
        v->setFocus();
        QTest::keyClick(v, Qt::Key_Home);
        // Clears the cursor so the first Right lands on point 0; three Rights then reach point 2.
        v->setCursor(-1, -1);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(v, Qt::Key_Right);
        QCOMPARE(v->cursorPoint(), 2);
        QTest::keyClick(v, Qt::Key_Down);
        // Down moves from the upper curve to column 0, the lower curve, whose v values are
        // negative.
        QCOMPARE(v->cursorColumn(), 0);
        QTest::keyClick(v, Qt::Key_Return);
        QCOMPARE(solve->valueBox("v")->text(), QString::number(d.columns[0][2], 'g', 17));
        QVERIFY(solve->valueBox("v")->text().startsWith(u'-'));
    }

    void zoomPanAndHome()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        shell::PlotView *v = view(panel);
        const QRectF all = v->view();
        // Plus must narrow the view by more than a tenth. Minus and then Home must give back
        // exactly the first view.
        QTest::keyClick(v, Qt::Key_Plus);
        QVERIFY(v->view().width() < all.width() * 0.9);
        const QRectF zoomed = v->view();
        QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(v->view().left() > zoomed.left());
        QTest::keyClick(v, Qt::Key_Minus);
        QTest::keyClick(v, Qt::Key_Home);
        QCOMPARE(v->view(), all);
        // A drag to the left moves the view right.
        const QPoint from = v->plotArea(v->size()).center();
        QTest::mousePress(v, Qt::LeftButton, {}, from);
        // The move carries the held left button in its buttons state, which a drag needs. The drag
        // then pans by 50 px without changing the width.
        mouse(v, QEvent::MouseMove, from - QPoint(50, 0), Qt::NoButton, Qt::LeftButton);
        QTest::mouseRelease(v, Qt::LeftButton, {}, from - QPoint(50, 0));
        QVERIFY(v->view().left() > all.left());
        QCOMPARE(v->view().width(), all.width());
    }

    // A changed value drops the sweep under way and starts again; the window answers meanwhile.
    void changedValuesStartAgain()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        // The larger point count starts a new sweep.
        child<QSpinBox>(panel, "points")->setValue(5000);
        QTRY_VERIFY(panel->computing());
        // 5000 points take more than one turn of the event loop: the windows answer meanwhile.
        QCoreApplication::processEvents();
        QVERIFY(panel->computing());
        auto *solve = solveWindow();
        QSignalSpy finished(panel, &PlotPanel::finished);
        // m is changed while the 5000-point sweep runs, after the spy is attached.
        solve->valueBox("m")->setText(QStringLiteral("8"));
        finish(panel);
        QCOMPARE(finished.size(), 1); // the sweep under way never finished
        QCOMPARE(panel->result().pointCount(), 5000);
        // E = 0.9 J with m = 8 kg: v = ±0.474 m/s.
        QVERIFY(std::abs(panel->result().value(1, 0) - std::sqrt(2 * 0.9 / 8)) < 1e-12);
    }

    // Another equation in Solve while a plot is computed: the plot follows it.
    void followsAnotherEquation()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        child<QSpinBox>(panel, "points")->setValue(5000);
        QTRY_VERIFY(panel->computing());
        // Clicking title 2 on the main window while the sweep runs moves Solve to the quadratic.
        // The panel's title and sweep follow, sweeping b for x by default.
        click(mainWindow(), "lbl2");
        QCOMPARE(panel->windowTitle(), QStringLiteral("Plot: x^2 + b x + c = 0"));
        auto *solve = solveWindow();
        solve->valueBox("b")->setText(QStringLiteral("2"));
        solve->valueBox("c")->setText(QStringLiteral("-3"));
        finish(panel);
        QCOMPARE(panel->result().across, QStringLiteral("b"));
        QCOMPARE(panel->result().unknown, QStringLiteral("x"));
    }

    // x² + 2x + c = 0 across c: two roots up to c = 1, none beyond; the table leaves them empty.
    void gapsWhereThereIsNoSolution()
    {
        // With b = 2 the equation is x² + 2x + c = 0, which has real roots only while 4 − 4c ≥ 0,
        // that is c ≤ 1.
        PlotPanel *panel = plotOf(2, {{"b", "2"}, {"c", "-3"}});
        QVERIFY(panel);
        QCOMPARE(child<QComboBox>(panel, "across")->currentData().toString(), QStringLiteral("b"));
        auto *across = child<QComboBox>(panel, "across");
        across->setCurrentIndex(across->findData(QStringLiteral("c")));
        // setCurrentIndex alone does not emit activated, which comes from a user's choice, so the
        // test emits it to start the sweep across c.
        emit across->activated(across->currentIndex());
        finish(panel);
        QCOMPARE(child<QLineEdit>(panel, "plotFrom")->text(), QStringLiteral("-6"));
        QVERIFY(
            child<QLabel>(panel, "plotMessage")->text().contains(QStringLiteral("no solution at")));
        auto *table = child<QTableWidget>(panel, "pointsTable");
        const int last = table->rowCount() - 1;
        // The last row lies beyond c = 1, where there is no root, so its first root cell is
        // missing or empty.
        QVERIFY(!table->item(last, 1) || table->item(last, 1)->text().isEmpty());
    }

    void savesPictures()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        const QString png = sandbox->localAppData() + QStringLiteral("/plot.png");
        const QString svg = sandbox->localAppData() + QStringLiteral("/plot.svg");
        QVERIFY(panel->saveTo(png, PlotPanel::Format::Png));
        QVERIFY(panel->saveTo(svg, PlotPanel::Format::Svg));
        // The PNG has the view's pixel size. The SVG holds an svg element and the "E (J)" heading.
        QCOMPARE(QImage(png).size(), view(panel)->size());
        QFile file(svg);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("<svg"));
        QVERIFY(text.contains("E (J)"));
        // A folder that is not there: said, and nothing else happens.
        QVERIFY(!panel->saveTo(sandbox->localAppData() + QStringLiteral("/no/such/plot.png"),
                               PlotPanel::Format::Png));
        QVERIFY(child<QLabel>(panel, "plotMessage")->text().contains(QStringLiteral("could not")));
    }

    // Ctrl+D: the two sides' difference around the roots, each root a dot on the zero line and
    // a row of its own at the top of the table; Ctrl+D again: the curve across.
    void differenceMarksTheRoots_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<double>>("roots");
        QTest::addColumn<QString>("heading");
        // 9 − 0.5·2·v² is zero at v = ±3, and its heading takes E's unit. x² + 2x − 3 = (x + 3)(x
        // − 1) has roots −3 and 1, and its heading has no unit.
        QTest::newRow("v from E = 0.5 m v^2")
            << 1 << QStringList{"E=9", "m=2"} << QList<double>{-3, 3} << "left − right (J)";
        QTest::newRow("x from x^2 + b x + c = 0")
            << 2 << QStringList{"b=2", "c=-3"} << QList<double>{-3, 1} << "left − right";
    }
    void differenceMarksTheRoots()
    {
        QFETCH(int, slot);
        QFETCH(QStringList, values);
        QFETCH(QList<double>, roots);
        QFETCH(QString, heading);
        QList<QPair<QString, QString>> typed;
        for (const QString &v : values)
            typed << qMakePair(v.section(u'=', 0, 0), v.section(u'=', 1));
        PlotPanel *panel = plotOf(slot, typed);
        QVERIFY(panel);
        panel->activateWindow();
        // The panel must be the active window for its Ctrl+D key to reach it.
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QTest::keyClick(panel, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(panel->differenceShown());
        QVERIFY(child<QPushButton>(panel, "difference")->isChecked());
        // While the difference is shown, the swept row cannot be changed.
        QVERIFY(!child<QComboBox>(panel, "across")->isEnabled());

        shell::PlotView *v = view(panel);
        v->resize(600, 400);
        QCOMPARE(v->data().yName, QStringLiteral("left − right"));
        QImage image(v->size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        v->paintPlot(painter, image.size());
        painter.end();
        const QColor ink = v->palette().color(QPalette::Text);
        // A dot just above the zero line at each root, and none halfway between them.
        for (double root : roots)
            QVERIFY2(nearColour(image, v->toPixel(root, 0, image.size()) - QPointF(0, 3), ink),
                     qPrintable(QString::number(root)));
        // Halfway between the roots is 0 for the first row and −1 for the second. The difference
        // is not zero there, so no dot may be drawn.
        const double between = (roots.first() + roots.last()) / 2;
        QVERIFY(!nearColour(image, v->toPixel(between, 0, image.size()) - QPointF(0, 3), ink));

        auto *table = child<QTableWidget>(panel, "pointsTable");
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(table);
        QVERIFY(a && a->tableInterface());
        QAccessibleTableInterface *t = a->tableInterface();
        QCOMPARE(t->columnCount(), 2);
        QCOMPARE(table->horizontalHeaderItem(1)->text(), heading);
        for (int r = 0; r < roots.size(); ++r) {
            // The roots come first, headed "Root 1" and "Root 2", each with difference 0. The next
            // row, headed "1", starts the points.
            QCOMPARE(table->verticalHeaderItem(r)->text(), QStringLiteral("Root %1").arg(r + 1));
            QCOMPARE(solve::readValueText(t->cellAt(r, 0)->text(QAccessible::Name)).number,
                     roots[r]);
            QCOMPARE(solve::readValueText(t->cellAt(r, 1)->text(QAccessible::Name)).number, 0.0);
        }
        QCOMPARE(table->verticalHeaderItem(int(roots.size()))->text(), QStringLiteral("1"));
        // Its CSV is the same points, with the same headings.
        const QString path = sandbox->localAppData() + QStringLiteral("/difference.csv");
        QVERIFY(panel->saveTo(path, PlotPanel::Format::Csv));
        const QList<QStringList> csv = csvRows(path);
        QCOMPARE(csv.first(), (QStringList{table->horizontalHeaderItem(0)->text(), heading}));
        // The CSV holds the points and headings without the root rows, so its data rows plus the
        // roots equal the table's rows.
        QCOMPARE(csv.size() - 1 + roots.size(), table->rowCount());
        // The cursor on a root says so.
        v->setCursor(panel->difference().rootPoints.front(), 0);
        QVERIFY2(v->accessibleDescription().startsWith(QStringLiteral("root: ")),
                 qPrintable(v->accessibleDescription()));

        QTest::keyClick(panel, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!panel->differenceShown());
        // Turning the difference off starts the sweep across again, so the test waits for it.
        finish(panel);
        QVERIFY(v->data().yName != QStringLiteral("left − right"));
        QVERIFY(child<QComboBox>(panel, "across")->isEnabled());
    }

    // Print… through the seam that stands in for the dialog: a PDF of the plot; nothing when
    // the dialog is cancelled.
    void printsThePlot()
    {
        PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
        QVERIFY(panel);
        const QString pdf = sandbox->localAppData() + QStringLiteral("/plot.pdf");
        bool print = false;
        // The seam replaces the print dialog. It aims the printer at a PDF file and returns print,
        // so false acts as a cancelled dialog.
        catalogue::setPrintSeam([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return print;
        });
        click(panel, "printPlot");
        QVERIFY(!QFile::exists(pdf));
        print = true;
        panel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(panel));
        QTest::keyClick(panel, Qt::Key_P, Qt::ControlModifier);
        // An empty seam is set back so later tests do not print through this lambda.
        catalogue::setPrintSeam({});
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY2(bytes.size() > 5000, qPrintable(QString::number(bytes.size())));
    }

    // Every key the README names for the plot does what it says, and it names every key the
    // plot has.
    void everyPlotKeyInTheReadmeWorks()
    {
        using Check = std::function<void(PlotPanel *, shell::PlotView *)>;
        // Turns the int key into Qt::Key for QTest::keyClick.
        const auto press = [](QWidget *w, int key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(w, Qt::Key(key), modifiers);
        };
        const QHash<QString, Check> checks{
            {"+ / −",
             [&](PlotPanel *, shell::PlotView *v) {
                 const double all = v->view().width();
                 press(v, Qt::Key_Plus);
                 QVERIFY(v->view().width() < all);
                 press(v, Qt::Key_Minus);
                 QVERIFY(std::abs(v->view().width() - all) < 1e-9 * all);
             }},
            {"Shift+arrow keys",
             [&](PlotPanel *, shell::PlotView *v) {
                 const QRectF all = v->view();
                 press(v, Qt::Key_Right, Qt::ShiftModifier);
                 press(v, Qt::Key_Up, Qt::ShiftModifier);
                 QVERIFY(v->view().left() > all.left() && v->view().top() > all.top());
             }},
            {"Home",
             [&](PlotPanel *, shell::PlotView *v) {
                 const QRectF all = v->view();
                 press(v, Qt::Key_Plus);
                 press(v, Qt::Key_Home);
                 QCOMPARE(v->view(), all);
             }},
            {"Left / Right",
             [&](PlotPanel *, shell::PlotView *v) {
                 press(v, Qt::Key_Right);
                 press(v, Qt::Key_Right);
                 press(v, Qt::Key_Left);
                 QCOMPARE(v->cursorPoint(), 0);
             }},
            {"Up / Down",
             [&](PlotPanel *, shell::PlotView *v) {
                 press(v, Qt::Key_Right);
                 const int column = v->cursorColumn();
                 // Whichever column the cursor is on, the key that leaves it is pressed.
                 press(v, column == 0 ? Qt::Key_Up : Qt::Key_Down);
                 QVERIFY(v->cursorColumn() != column);
             }},
            {"Enter",
             [&](PlotPanel *, shell::PlotView *v) {
                 press(v, Qt::Key_Right);
                 press(v, Qt::Key_Return);
                 auto *solve = solveWindow();
                 QCOMPARE(solve->valueBox("E")->text(), QString::number(v->data().xs[0], 'g', 17));
             }},
            {"Escape",
             [&](PlotPanel *panel, shell::PlotView *v) {
                 // QPointer becomes null if Escape deletes the panel, so the check passes whether
                 // the panel is deleted or only hidden.
                 QPointer<PlotPanel> open(panel);
                 press(v, Qt::Key_Escape);
                 QTRY_VERIFY(!open || !open->isVisible());
             }},
            {"Ctrl+D",
             [&](PlotPanel *panel, shell::PlotView *v) {
                 press(v, Qt::Key_D, Qt::ControlModifier);
                 QVERIFY(panel->differenceShown());
                 press(v, Qt::Key_D, Qt::ControlModifier);
                 QVERIFY(!panel->differenceShown());
             }},
            {"Ctrl+P",
             [&](PlotPanel *, shell::PlotView *v) {
                 bool asked = false;
                 // The comma operator sets asked and then returns false, so nothing prints.
                 catalogue::setPrintSeam([&](QPrinter &) { return asked = true, false; });
                 press(v, Qt::Key_P, Qt::ControlModifier);
                 catalogue::setPrintSeam({});
                 QVERIFY(asked);
             }},
        };
        // Sorted, the two lists must be equal, so every key the README names has a check and every
        // check is named there.
        QStringList said = readmePlotKeys(), known = checks.keys();
        said.sort();
        known.sort();
        QCOMPARE(said, known);
        for (const QString &key : said) {
            // Each key gets a freshly computed plot with focus on the view.
            PlotPanel *panel = plotOf(1, {{"E", "9"}, {"m", "2"}});
            QVERIFY(panel);
            panel->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(panel));
            shell::PlotView *v = view(panel);
            v->setFocus();
            checks.value(key)(panel, v);
            // A failing QVERIFY inside a check returns only from its lambda. QFAIL then stops the
            // test and names the key.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(key));
            // Escape has already closed its panel.
            if (key != QStringLiteral("Escape"))
                panel->close();
            settle();
        }
    }

    void theKeyOpensIt()
    {
        auto *solve = openSolveFor(1);
        QVERIFY(solve);
        solve->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(solve));
        // Ctrl+G goes to Solve's focus widget, or to the window if none has focus, and must add a
        // PlotPanel to Solve.
        QTest::keyClick(solve->focusWidget() ? solve->focusWidget() : solve, Qt::Key_G,
                        Qt::ControlModifier);
        QVERIFY(solve->findChild<PlotPanel *>());
    }
};

QTEST_MAIN(TestPlot)
#include "test_plot.moc"
