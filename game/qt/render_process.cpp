#include "game/qt/render_process.h"

#include <sys/prctl.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <vector>

#include "game/canvas_file.h"
#include "platform/save_file.h"

namespace rundel::qt {

namespace {

// Longer than any line rundel-render prints; a longer one is no line of its and is dropped.
constexpr qint64 kLongestLine = 4096;
// The most of the child's stderr kept: its first line is all that is shown.
constexpr qsizetype kErrorsKept = 4096;
// How long a stopped child may take to end before it is killed outright, and then to be reaped.
constexpr int kStopMs = 3000;

// Copies the finished animation to `to` through the safe save, so that the file there is
// replaced only once every byte is written, in pieces so that memory does not grow with the run.
std::string PutInPlace(const QString& from, const std::string& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return "the finished animation could not be read: " + in.errorString().toStdString();
    bool readFailed = false;
    const kinemo::TSaveResult result = kinemo::SaveNamedFile(to, {}, [&](kinemo::TSaveTarget& target) {
        std::vector<char> piece(1 << 16);
        for (;;) {
            const qint64 n = in.read(piece.data(), static_cast<qint64>(piece.size()));
            if (n < 0) {
                readFailed = true;
                return false;
            }
            if (n == 0) return true;
            if (target.Stream()->Write(piece.data(), static_cast<size_t>(n)) != static_cast<size_t>(n))
                return false;
        }
    });
    if (readFailed) return "the finished animation could not be read: " + in.errorString().toStdString();
    return result ? "" : kinemo::DescribeSaveFailure(result);
}

}  // namespace

RenderProcess::RenderProcess() {
    connect(&process, &QProcess::readyReadStandardOutput, this, &RenderProcess::ReadOutput);
    connect(&process, &QProcess::readyReadStandardError, this, &RenderProcess::ReadErrors);
    connect(&process, &QProcess::finished, this, &RenderProcess::Ended);
}

RenderProcess::~RenderProcess() {
    Stop();
}

std::string RenderProcess::Start(const QString& program, RunAnimationJob newJob, int32_t width,
                                 int32_t height, QWidget* parent, const QString& caption) {
    if (running) return "another export is under way";
    const QFileInfo programInfo(program);
    if (!programInfo.isFile() || !programInfo.isExecutable())
        return "the program that draws it is missing: there is no program " + program.toStdString();

    auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/rundel-export-XXXXXX");
    if (!made->isValid()) return "no temporary folder could be made: " + made->errorString().toStdString();
    // Absolute names, so that the child reads and writes exactly these files.
    const QString canvas = QFileInfo(made->filePath("run.rdc")).absoluteFilePath();
    const QString out = QFileInfo(made->filePath("run.webp")).absoluteFilePath();
    const CanvasStatus written =
        SaveCanvasFile(canvas.toStdString(), newJob.lines, newJob.start ? &*newJob.start : nullptr);
    if (!written) return "the canvas could not be copied for it: " + DescribeCanvasFault(written);

    QStringList args;
    for (const std::string& arg :
         RenderArguments(newJob, canvas.toStdString(), out.toStdString(), width, height))
        args << QString::fromStdString(arg);
    // An argument list, no shell: nothing in a name can change what runs.
    process.setProgram(programInfo.absoluteFilePath());
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Should the game die without stopping it, the child goes too instead of drawing on alone.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    failedLine.clear();
    errors.clear();
    folder = std::move(made);
    output = out;
    job = std::move(newJob);
    running = true;
    process.start();
    if (!process.waitForStarted()) {
        const std::string why =
            "the program that draws it could not be started: " + process.errorString().toStdString();
        Stop();
        return why;
    }

    auto* progress = new QProgressDialog(parent);
    progress->setWindowTitle(caption);
    progress->setLabelText("Saving the run as " + QFileInfo(QString::fromStdString(job.path)).fileName() +
                           " ...");
    progress->setCancelButtonText("Cancel");
    // Busy until the first frame tells how many there will be.
    progress->setRange(0, 0);
    progress->setWindowModality(Qt::NonModal);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    // The window keeps the keyboard: the player goes on editing and playing.
    progress->setAttribute(Qt::WA_ShowWithoutActivating);
    connect(progress, &QProgressDialog::canceled, this, &RenderProcess::Cancel);
    dialog = progress;
    progress->show();
    return "";
}

bool RenderProcess::Raise() {
    if (!running) return false;
    if (dialog) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
    return true;
}

void RenderProcess::Cancel() {
    if (running) Stop();
}

void RenderProcess::ReadOutput() {
    while (process.canReadLine()) {
        const std::string line = process.readLine(kLongestLine).toStdString();
        int32_t frame = 0, frames = 0;
        if (ParseProgressLine(line, frame, frames)) {
            if (running && dialog) {
                dialog->setRange(0, frames);
                dialog->setValue(frame);
            }
        } else if (std::string why = ParseFailureLine(line); !why.empty()) {
            failedLine = std::move(why);
        }
    }
    if (process.bytesAvailable() > kLongestLine) process.readAllStandardOutput();
}

void RenderProcess::ReadErrors() {
    const QByteArray more = process.readAllStandardError();
    if (errors.size() < kErrorsKept) errors += more.left(kErrorsKept - errors.size());
}

void RenderProcess::Ended(int exitCode, QProcess::ExitStatus status) {
    if (!running) return;
    ReadOutput();
    // The last line may lack its line end.
    if (const std::string why = ParseFailureLine(process.readAllStandardOutput().toStdString()); !why.empty())
        failedLine = why;
    ReadErrors();
    const bool made = status == QProcess::NormalExit && exitCode == 0;
    const std::string failed = made ? PutInPlace(output, job.path) : Failure(exitCode, status);
    // Everything is let go first, so that a message shown from `done` finds no export under way.
    const auto done = std::move(job.done);
    Stop();
    if (done) done(failed);
}

std::string RenderProcess::Failure(int exitCode, QProcess::ExitStatus status) const {
    if (!failedLine.empty()) return failedLine;
    // The first line on stderr, without the program's name in front.
    std::string first =
        errors.left(errors.indexOf('\n') < 0 ? errors.size() : errors.indexOf('\n')).toStdString();
    const std::string name = "rundel-render: ";
    if (first.rfind(name, 0) == 0) first.erase(0, name.size());
    if (!first.empty()) return first;
    if (status == QProcess::CrashExit) return "the program that draws it stopped unexpectedly";
    return "the program that draws it ended with status " + std::to_string(exitCode);
}

void RenderProcess::Stop() {
    running = false;
    if (process.state() != QProcess::NotRunning) {
        // SIGTERM ends rundel-render at once while it draws, and once its file is whole or gone
        // while it writes; the folder with whatever it wrote goes below.
        process.terminate();
        if (!process.waitForFinished(kStopMs)) {
            process.kill();
            process.waitForFinished(kStopMs);
        }
    }
    if (dialog) {
        dialog->hide();
        dialog->deleteLater();
    }
    dialog = nullptr;
    folder.reset();
    output.clear();
    job = RunAnimationJob{};
}

}  // namespace rundel::qt
