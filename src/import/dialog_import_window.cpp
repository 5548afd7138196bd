#include "import/dialog_import_window.h"

#include "base/error.h"
#include "import/answer_paths.h"
#include "shell/handlers.h"
#include "shell/window_names.h"
#include "storage/record_file.h"
#include "storage/special_folder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace imports {

namespace {

const QString kCaption = QStringLiteral("Retrieve from Elvane ZR");
const QString kFilter = QStringLiteral("(*.qzd2)");
const QString kNotFound = QStringLiteral("ElvaneZR files not found");
constexpr QSize kDialogSize{760, 440};

// The label tops follow the design as it was drawn, not a fixed step like the boxes.
const AnswerDesign kDesign{
    .width = 8145,
    .height = 5070,
    .labelLeft = 3240,
    .labelTops = {180, 585, 975, 1380, 1785, 2175, 2580, 2985, 3375, 3780, 4185, 4575},
    .boxLeft = 4320,
    .hintLeft = 240,
    .hintTop = 960,
    .cancelLeft = 1320,
    .cancelTop = 4440,
};

QString chooseWithFileDialog(const OpenFileRequest &request)
{
    QFileDialog dialog(request.parent, request.title, request.startFolder, request.filter);
    // Qt's own dialog, so the pattern matches .qzd2 in any case on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(QString());
    // Wide enough that a file's name, size, type and date show whole: the size, type and date
    // columns take what their contents need, the name the rest.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(kDialogSize);
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        // The dialog sets its columns up as it shows and lists: they are fitted after it.
        const auto fit = [details] {
            QHeaderView *header = details->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(QHeaderView::ResizeToContents);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
        };
        QTimer::singleShot(0, &dialog, fit);
        if (auto *files = qobject_cast<QFileSystemModel *>(details->model()))
            QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, fit);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

OpenFileSeam &seam()
{
    static OpenFileSeam s;
    return s;
}

} // namespace

void setOpenFileSeam(OpenFileSeam s) { seam() = std::move(s); }

Form4zr::Form4zr()
    : AnswerWindow(QString::fromLatin1(shell::WindowName::ImportZr), kCaption, kDesign, ZrCapacity)
{
    buildAnswerControls();
}

void Form4zr::load()
{
    bool read = false;
    shell::orShowMessage(kNotFound, [&] {
        chooseAndRead();
        read = true;
    });
    if (!read)
        failLoad();
}

void Form4zr::chooseAndRead()
{
    // The ZR edition is taken to be present when its roaming folder holds any ordinary file; the
    // answer file itself may lie anywhere.
    const QString editionFolder = zrEditionFolderPath();
    if (!storage::folderHasOrdinaryFile(editionFolder))
        throw base::Error(base::ErrorNumber::FileNotFound, objectName(),
                          QStringLiteral("File not found: %1").arg(editionFolder));

    const OpenFileRequest request{QApplication::activeWindow(), kCaption, kFilter,
                                  QDir::currentPath()};
    const QString path = seam() ? seam()(request) : chooseWithFileDialog(request);
    if (path.isEmpty())
        throw base::Error(base::ErrorNumber::FileNotFound, objectName(),
                          QStringLiteral("No file was chosen"));
    readAndShowAnswers(path);
}

} // namespace imports
