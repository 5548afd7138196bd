#include "import/folder_import_window.h"

#include "base/error.h"
#include "shell/chrome.h"
#include "shell/controls.h"
#include "shell/handlers.h"
#include "shell/message_box.h"
#include "storage/native_path.h"
#include "storage/special_folder.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>

namespace imports {

using namespace shell;

namespace {

const AnswerDesign kDesign{
    .width = 9090,
    .height = 5040,
    .labelLeft = 4080,
    .labelTops = {180, 580, 980, 1380, 1780, 2180, 2580, 2980, 3380, 3780, 4180, 4580},
    .boxLeft = 5160,
    .hintLeft = 480,
    .hintTop = 3360,
    .cancelLeft = 2520,
    .cancelTop = 4440,
};

const QString kSuffix = QStringLiteral(".Qzd");

} // namespace

Form4::Form4(const FolderEdition &edition)
    : AnswerWindow(QString::fromLatin1(edition.windowName), QString::fromLatin1(edition.caption),
                   kDesign, edition.capacity),
      m_edition(edition)
{
    auto *choose = new QLabel(QStringLiteral("Choose a file"), this);
    choose->setObjectName(QStringLiteral("Label2"));
    place(choose, {360, 240, 1575, 255});
    choose->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    choose->setFont(designFont(QStringLiteral("Arial"), 9.75));

    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("File1"));
    m_files->setAccessibleName(QStringLiteral("Choose a file"));
    place(m_files, {360, 600, 2895, 2130});
    m_files->setFont(designFont(QStringLiteral("Arial"), 8.25));
    setBackground(m_files, Palette::White);
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_files->viewport()->installEventFilter(this);

    new LineControl(this, QStringLiteral("Line1"), {3840, 120, 3840, 4800}, Palette::Grey);

    buildAnswerControls();
    hint()->hide();

    // A choice is a click on a file name or a move of the selection with the keyboard. A click on
    // the file already chosen reads it again.
    connect(m_files, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = m_files->selectedItems();
        if (!selected.isEmpty())
            chooseFile(selected.first());
    });
    // Enter on the file the keyboard stands on chooses it, as a click does.
    connect(m_files, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        item->setSelected(true);
        chooseFile(item);
    });
    connect(m_files, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item == m_selectedAtPress && item->isSelected())
            chooseFile(item);
    });
}

void Form4::load()
{
    bool listed = false;
    orShowMessage(QString::fromLatin1(m_edition.notFoundMessage), [&] {
        fillFileList();
        listed = true;
    });
    if (!listed)
        failLoad();
}

void Form4::fillFileList()
{
    const QString folder = listedFolderPath(m_edition.folders);
    if (!storage::isReadableFolder(folder))
        throw base::Error(base::ErrorNumber::PathNotFound, objectName(),
                          QStringLiteral("Path not found: %1").arg(folder));
    // The suffix matches regardless of case, so .qzd, .Qzd and .QZD are all listed. Hidden
    // files, folders, pipes and devices are not; names that are not UTF-8 keep their bytes.
    m_files->addItems(storage::listOrdinaryFiles(folder, kSuffix));
}

void Form4::chooseFile(const QListWidgetItem *item)
{
    hint()->show();
    const QString listedName = item->text();
    silently([&] { readAndShowAnswers(answerFilePath(m_edition.folders, listedName)); });
}

bool Form4::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_files->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QList<QListWidgetItem *> selected = m_files->selectedItems();
        m_selectedAtPress = selected.isEmpty() ? nullptr : selected.first();
    }
    return AnswerWindow::eventFilter(watched, event);
}

} // namespace imports
