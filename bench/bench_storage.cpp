// The storage and import paths, each beside the raw work it cannot do without, measured in the
// same run: a field against a memcpy of its bytes, a catalogue load and an answer file read
// against one read() of the same bytes.
#include "import/answer_file.h"
#include "storage/equation_record.h"
#include "storage/fixed_text.h"
#include "storage/record_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The name stored in every field bench; the memcpy floor copies this same name, so both handle
// equal content.
const QString kName = QStringLiteral("Kinetic energy of a moving body");

// Every file goes into one temporary directory that lasts the whole run; writing a name again
// truncates the earlier file, as both catalogue benches do with evate.txt.
QString writeTemp(const QString &name, const QByteArray &bytes)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
}

// Fifteen records that differ only in their name, appended as their raw in-memory bytes, so the
// file is 15 times sizeof(EquationRecord).
QByteArray catalogueFile()
{
    QByteArray bytes;
    for (int i = 1; i <= 15; ++i) {
        const auto r = storage::EquationRecord::fromTexts(
            QStringLiteral("Entry %1").arg(i), QStringLiteral("E = m c^2"),
            QStringLiteral("m = mass\nc = speed of light"), QStringLiteral("energy"));
        bytes.append(reinterpret_cast<const char *>(&r), sizeof r);
    }
    return bytes;
}

QByteArray answerFile(int records)
{
    // Every record starts as spaces; only the 31 characters of the equation text are copied in, at
    // offset 279 of each record, with no terminating zero.
    QByteArray bytes(records * static_cast<int>(imports::AnswerRecordLength), ' ');
    for (int i = 0; i < records; ++i)
        std::memcpy(bytes.data() + i * imports::AnswerRecordLength + 279,
                    "x = (-b + sqrt(b^2 - 4ac)) / 2a", 31);
    return bytes;
}

// The floor: open, one read of the whole file, close.
void rawRead(benchmark::State &state, const QString &path, std::size_t size)
{
    // The path is encoded once, outside the timed loop, so only open, read and close are measured.
    const QByteArray name = QFile::encodeName(path);
    std::vector<char> buffer(size);
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::read(fd, buffer.data(), size));
        ::close(fd);
        // ClobberMemory makes the read's writes into buffer count as observed, so the read cannot
        // be dropped.
        benchmark::ClobberMemory();
    }
}

void BM_FieldMemcpyBaseline(benchmark::State &state)
{
    // The floor for BM_FieldStore: the name's stored bytes copied into a 50-byte field, without
    // the work storeFixedText does on each pass of BM_FieldStore.
    const QByteArray source = storage::storeFixedText(kName, 50);
    char field[50];
    for (auto _ : state) {
        std::memcpy(field, source.constData(), sizeof field);
        benchmark::DoNotOptimize(field);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FieldMemcpyBaseline);

void BM_FieldStore(benchmark::State &state)
{
    storage::EquationRecord r;
    for (auto _ : state) {
        // The name is stored again on every iteration into the same record, so the store itself is
        // what is timed.
        storage::storeFixedText(kName, r.name);
        benchmark::DoNotOptimize(r.name);
    }
}
BENCHMARK(BM_FieldStore);

void BM_FieldShown(benchmark::State &state)
{
    storage::EquationRecord r;
    // The name is stored once before the loop, so only shownName reading it back is timed.
    storage::storeFixedText(kName, r.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(r.shownName());
}
BENCHMARK(BM_FieldShown);

void BM_CatalogueRawReadBaseline(benchmark::State &state)
{
    const QByteArray bytes = catalogueFile();
    rawRead(state, writeTemp(QStringLiteral("evate.txt"), bytes),
            static_cast<std::size_t>(bytes.size()));
}
BENCHMARK(BM_CatalogueRawReadBaseline);

void BM_CatalogueLoad(benchmark::State &state)
{
    const QString path = writeTemp(QStringLiteral("evate.txt"), catalogueFile());
    // Index i runs from 1 to the record count, so the 15 records fill slots 1 to 15 and slot 0
    // keeps its zero initialisation.
    std::array<storage::EquationRecord, 16> records{};
    for (auto _ : state) {
        // Open, count, reading every record and close all sit inside the loop, matching the
        // floor's open, read and close.
        storage::RecordFile file;
        file.open(path, storage::EquationRecordLength);
        const qint64 count = file.recordCount();
        for (qint64 i = 1; i <= count; ++i)
            file.readNext(records[static_cast<std::size_t>(i)]);
        file.close();
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_CatalogueLoad);

void BM_AnswerFileRawReadBaseline(benchmark::State &state)
{
    const QByteArray bytes = answerFile(imports::VennelCapacity);
    rawRead(state, writeTemp(QStringLiteral("answers.Qzd2"), bytes),
            static_cast<std::size_t>(bytes.size()));
}
BENCHMARK(BM_AnswerFileRawReadBaseline);

void BM_ReadAnswerFile(benchmark::State &state)
{
    const QString path =
        writeTemp(QStringLiteral("answers.Qzd2"), answerFile(imports::VennelCapacity));
    // The table is made once and handed to every read, so its construction stays out of the
    // timing.
    imports::AnswerTable table(imports::VennelCapacity);
    for (auto _ : state)
        benchmark::DoNotOptimize(imports::ReadAnswerFile(path, table));
}
BENCHMARK(BM_ReadAnswerFile);

} // namespace

BENCHMARK_MAIN();
