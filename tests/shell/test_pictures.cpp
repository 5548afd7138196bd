// The pictures of Help, the quick start and About on a screen of a given density (the test runs
// once for each of 1, 1.5 and 2 pixels to the point): each is drawn for that density, shown pixel
// for pixel without being enlarged or reduced, and covers the same points as on an ordinary screen.
#include "shell/artwork.h"
#include "shell/windows.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <iterator>

using namespace testsupport;

namespace {

double screenDensity()
{
    return qEnvironmentVariable("TEST_SCREEN_DPR", QStringLiteral("1")).toDouble();
}

// How much the picture changes from one pixel to the next, on average: a picture drawn at a
// density has edges one pixel wide; one enlarged from fewer pixels has them spread over several.
double edgeStrength(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 1; x < image.width(); ++x)
            sum += std::abs(int(row[x]) - int(row[x - 1]));
    }
    return sum / (double(image.width()) * image.height());
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT
    std::unique_ptr<Sandbox> sandbox;

private slots:
    void init() { sandbox = std::make_unique<Sandbox>(); }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        sandbox.reset();
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size"); // in points
        QTest::newRow("Help main window")
            << "Help1"
            << "Image1" << shell::Artwork::AnnotatedMainWindowFile << QSize(400, 214);
        QTest::newRow("Help editor") << "Help1"
                                     << "Image2" << shell::Artwork::EditorFile << QSize(250, 183);
        QTest::newRow("Start editor") << "Start"
                                      << "Image1" << shell::Artwork::EditorFile << QSize(250, 183);
        QTest::newRow("Help Solve and Library")
            << "Help1"
            << "Image3" << shell::Artwork::SolveAndLibraryFile << QSize(250, 183);
        QTest::newRow("Help Solve plot")
            << "Help1"
            << "Image4" << shell::Artwork::SolvePlotFile << QSize(250, 140);
        QTest::newRow("Start Solve and Library")
            << "Start"
            << "Image2" << shell::Artwork::SolveAndLibraryFile << QSize(250, 183);
        QTest::newRow("About close")
            << "frmAbout"
            << "Image2" << shell::Artwork::CloseButtonFile << QSize(59, 22);
    }
    void pictures()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        const double density = screenDensity();

        QWidget *w = shell::openWindow(window);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *label = child<QLabel>(w, control);
        QVERIFY(label);
        if (label->isHidden()) // on the page about Solve and the Library
            click(w, QStringLiteral("moreme"));
        QVERIFY(label->isVisible());
        QCOMPARE(label->devicePixelRatioF(), density);

        // Drawn for this density, covering the same points as on an ordinary screen.
        const QPixmap picture = label->pixmap();
        QCOMPARE(picture.devicePixelRatio(), density);
        QCOMPARE(picture.size(), (QSizeF(size) * density).toSize());
        QCOMPARE(picture.deviceIndependentSize().toSize(), size);

        // Shown pixel for pixel: what the label draws is the picture itself.
        const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), picture.size());
        QCOMPARE(shown, picture.toImage().convertToFormat(QImage::Format_RGB32));

        // Drawn at the density, not the ordinary picture enlarged: its edges are sharper.
        if (density > 1) {
            const QImage ordinary(QStringLiteral(":/vontrel/pictures/") + file);
            QVERIFY(!ordinary.isNull());
            const QImage enlarged =
                ordinary.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const double drawn = edgeStrength(picture.toImage());
            const double blown = edgeStrength(enlarged);
            QVERIFY2(drawn > 1.2 * blown,
                     qPrintable(QStringLiteral("edges %1, enlarged %2").arg(drawn).arg(blown)));
        }
    }

    // The window's icon at the sizes a title bar and a task bar ask for, on this screen: the
    // picture drawn for that many pixels, not a smaller one enlarged.
    void windowIcon_data()
    {
        QTest::addColumn<int>("points");
        for (int points : {16, 24, 32})
            QTest::addRow("%d", points) << points;
    }
    void windowIcon()
    {
        QFETCH(int, points);
        const int pixels = qRound(points * screenDensity());
        QVERIFY(std::count(std::begin(shell::Artwork::WindowIconSizes),
                           std::end(shell::Artwork::WindowIconSizes), pixels));
        const QPixmap shown =
            shell::Artwork::mainWindowIcon().pixmap(QSize(points, points), screenDensity());
        QCOMPARE(shown.size(), QSize(pixels, pixels));
        QImage drawn(QStringLiteral(":/vontrel/icons/") +
                     shell::Artwork::iconFile(QStringLiteral("vontrel"), pixels));
        drawn.setDevicePixelRatio(shown.devicePixelRatio());
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                 drawn.convertToFormat(QImage::Format_ARGB32));
    }

    // A screen between the drawn densities takes the next finer drawing, never a coarser one.
    void scaleForEveryDensity_data()
    {
        QTest::addColumn<double>("density");
        QTest::addColumn<double>("scale");
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("1.25") << 1.25 << 1.5;
        QTest::newRow("1.5") << 1.5 << 1.5;
        QTest::newRow("1.75") << 1.75 << 2.0;
        QTest::newRow("2") << 2.0 << 2.0;
        QTest::newRow("3") << 3.0 << 2.0;
    }
    void scaleForEveryDensity()
    {
        QFETCH(double, density);
        QFETCH(double, scale);
        QCOMPARE(shell::Artwork::pictureScale(density), scale);
        const QPixmap picture = shell::Artwork::picture(shell::Artwork::EditorFile, density);
        QCOMPARE(picture.devicePixelRatio(), scale);
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(250, 183));
    }
};

// One screen of the density the test is run for.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!useDesktopScreen(dir, screenDensity()))
        return 1;
    QApplication app(argc, argv);
    TestPictures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_pictures.moc"
