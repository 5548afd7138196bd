// The designs meeting real text and real screens: long captions cut at a word with the whole in a
// tooltip, every designed text fitting its control, and windows placed on small screens.
#include "catalogue/main_window.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/quick_start.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <cmath>

using namespace testsupport;

namespace {

QString fitProblem(QLabel *label)
{
    const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
    const QRect room = label->contentsRect();
    QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000), flags, label->text());
    if (!label->wordWrap()) // one line: as wide as its advance, as high as its font
        needed.setSize(
            {label->fontMetrics().horizontalAdvance(label->text()), label->fontMetrics().height()});
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return {};
    return QStringLiteral("%1 needs %2 x %3 of %4 x %5")
        .arg(label->objectName())
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

QString fitProblem(QPlainTextEdit *box)
{
    const QFontMetrics metrics(box->font());
    const QStringList lines = box->toPlainText().split(u'\n', Qt::SkipEmptyParts);
    const QRect room = box->viewport()->rect();
    for (const QString &line : lines)
        if (metrics.horizontalAdvance(line) > room.width())
            return QStringLiteral("%1: '%2' needs %3 of %4")
                .arg(box->objectName(), line)
                .arg(metrics.horizontalAdvance(line))
                .arg(room.width());
    if (lines.size() * metrics.lineSpacing() > room.height())
        return QStringLiteral("%1: %2 lines do not fit").arg(box->objectName()).arg(lines.size());
    return {};
}

} // namespace

class TestLook : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

private slots:
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup() { sandbox.reset(); }

    void everyDesignedTextFits_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *w :
             {"Form1", "Form2", "Form3", "Form4", "Form4w", "Help1", "frmAbout", "Start"})
            QTest::newRow(w) << w;
    }
    void everyDesignedTextFits()
    {
        QFETCH(QString, window);
        sandbox->writeCatalogue(numberedRows(1));
        for (const char *folder : {"/Elvane", "/ElvaneVennel"}) {
            QDir().mkpath(sandbox->localAppData() + QString::fromLatin1(folder));
            QFile f(sandbox->localAppData() + QString::fromLatin1(folder) + "/a.qzd");
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QWidget *w = nullptr;
        if (window == QLatin1String("Form3")) {
            click(shell::openWindow(QStringLiteral("Form1")), "lbl1");
            click(shell::findWindow(QStringLiteral("Form1")), "deleteme");
            settle();
            w = shell::findWindow(window);
        } else {
            w = shell::openWindow(window);
        }
        QVERIFY(w);
        QStringList problems;
        for (QLabel *label : w->findChildren<QLabel *>())
            if (!label->text().isEmpty() && !fitProblem(label).isEmpty())
                problems << fitProblem(label);
        for (QPlainTextEdit *box : w->findChildren<QPlainTextEdit *>())
            if (!box->isEnabled() && !fitProblem(box).isEmpty()) // the editor's examples
                problems << fitProblem(box);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void longCaptionsAreCutAtAWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("fifty characters") << "Ideal gas law with the temperature in Kelvin (pV)";
        QTest::newRow("one long word") << QString(50, u'W');
        QTest::newRow("accented words") << "Énergie cinétique d'un corps en mouvement µ ± °";
    }
    void longCaptionsAreCutAtAWord()
    {
        QFETCH(QString, name);
        const QString equation = QStringLiteral("p·V = n·R·T where each term is in SI units ok");
        sandbox->writeCatalogue({{name, equation, "p = pressure", "d"}});
        auto *w = shell::openWindow<catalogue::Form1>(QStringLiteral("Form1"));
        click(w, "lbl1");
        for (QLabel *label : {static_cast<QLabel *>(w->titleLabel(1)), child<QLabel>(w, "nLbl")}) {
            const QString shown = label->text();
            QVERIFY2(name.startsWith(shown), qPrintable(shown));
            QVERIFY(fitProblem(label).isEmpty());
            if (shown != name) {
                // Whole words unless one word alone is wider than the label.
                if (name.contains(u' '))
                    QCOMPARE(name.at(shown.size()), QChar(u' '));
                QCOMPARE(label->toolTip(), Qt::convertFromPlainText(name, Qt::WhiteSpaceNormal));
            } else {
                QCOMPARE(label->toolTip(), QString());
            }
        }
        QCOMPARE(w->titleLabel(1)->caption(), name);
        QCOMPARE(child<QLineEdit>(w, "bormula")->cursorPosition(), 0); // its beginning shows
    }

    // The border the style draws round an edit box (the colour behind it, darkened by 140 %)
    // stands out from the light grey at 3:1 or more.
    void editBordersAreVisibleOnLightGrey()
    {
        const auto luminance = [](const QColor &c) {
            const auto channel = [](double v) {
                v /= 255.0;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) +
                   0.0722 * channel(c.blue());
        };
        const double grey = luminance(shell::Palette::LightGrey);
        QDir().mkpath(sandbox->localAppData() + "/Elvane");
        for (const char *name : {"Form2", "Form4"}) {
            QWidget *w = shell::openWindow(QString::fromLatin1(name));
            QVERIFY(w);
            for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
                const QColor border = box->palette().color(QPalette::Window).darker(140);
                const double ratio = (grey + 0.05) / (luminance(border) + 0.05);
                QVERIFY2(ratio >= 3.0,
                         qPrintable(
                             QStringLiteral("%1 %2: %3").arg(name, box->objectName()).arg(ratio)));
            }
        }
    }

    // The quick start never covers the main window's commands, on the common screens.
    void quickStartPlacement_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize s :
             {QSize(1024, 768), QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)})
            QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(s.width()).arg(s.height()))) << s;
    }
    void quickStartPlacement()
    {
        QFETCH(QSize, screen);
        const QRect area(QPoint(0, 0), screen - QSize(0, 32)); // a panel at the bottom
        const QSize mainSize(shell::px(8175), shell::px(5415));
        const QRect main(shell::centredPlace(area, mainSize), mainSize);
        const QSize size(shell::px(7215), shell::px(4455));
        const int strip = shell::px(495);
        const QRect start(shell::quickStartPlace(area, main, size, strip), size);
        QVERIFY(area.contains(start));
        const QRect commands(main.topLeft(), QSize(main.width(), strip));
        QVERIFY(!start.intersects(commands));
        const int gap = shell::px(120);
        const bool roomBeside = main.right() + 1 + gap + size.width() <= area.right() + 1 ||
                                main.left() - gap - size.width() >= area.left();
        QCOMPARE(!start.intersects(main), roomBeside); // beside it whenever there is room
    }

    void aWindowLargerThanTheScreenOpensAtItsTopLeft_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("fits: centred")
            << QRect(0, 0, 1024, 768) << QSize(545, 361) << QPoint(239, 203);
        QTest::newRow("twice the scale on 1024x768")
            << QRect(0, 0, 1024, 740) << QSize(1090, 722) << QPoint(0, 8);
        QTest::newRow("wider and taller")
            << QRect(0, 30, 800, 600) << QSize(1090, 722) << QPoint(0, 30);
    }
    void aWindowLargerThanTheScreenOpensAtItsTopLeft()
    {
        QFETCH(QRect, area);
        QFETCH(QSize, size);
        QFETCH(QPoint, place);
        QCOMPARE(shell::centredPlace(area, size), place);
    }
};

QTEST_MAIN(TestLook)
#include "test_look.moc"
