#pragma once
// Saving a run as an animation away from the window. The library keeps one current world and the
// drawing layer one current context, so the frames cannot be drawn on a second thread beside the
// window; rundel-render draws them in a process of its own instead, from a copy of the canvas in
// a private temporary folder, and reports every frame, which a progress dialog shows with a
// Cancel button. The finished animation is put at the chosen path only once it is whole, so a
// cancel, a failure or the window closing leave the old file there as it was.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QString>
#include <memory>
#include <string>

#include "game/render_job.h"

class QTemporaryDir;
class QWidget;

namespace rundel::qt {

class RenderProcess : public QObject {
    Q_OBJECT
  public:
    RenderProcess();
    /// Cancels an export under way.
    ~RenderProcess() override;
    RenderProcess(const RenderProcess&) = delete;
    RenderProcess& operator=(const RenderProcess&) = delete;

    /// Writes the job's canvas into a new private temporary folder, starts `program` (the path of
    /// rundel-render) on it for frames of width x height pixels, and shows the progress over
    /// `parent` with `caption` as its title, without taking the keyboard from the window. Returns
    /// "" when it started, or plain words why not (nothing is left behind then).
    std::string Start(const QString& program, RunAnimationJob job, int32_t width, int32_t height,
                      QWidget* parent, const QString& caption);
    /// Whether an export is under way.
    bool Running() const { return running; }
    /// Shows the progress dialog of the export under way in front; false when there is none.
    bool Raise();
    /// Ends the export under way, if any: the child is stopped and waited for, the temporary
    /// folder removed, the dialog closed; the job's path is not touched and `done` not called.
    void Cancel();

    /// The progress dialog of the export under way; null when there is none.
    QProgressDialog* Progress() const { return dialog; }
    /// The child's process id while an export is under way; 0 otherwise.
    qint64 ProcessId() const { return running ? process.processId() : 0; }

  private:
    void ReadOutput();
    void ReadErrors();
    void Ended(int exitCode, QProcess::ExitStatus status);
    // Why the child made no animation, from what it told.
    std::string Failure(int exitCode, QProcess::ExitStatus status) const;
    // Stops the child and lets go of the folder and the dialog; running is false afterwards.
    void Stop();

    QProcess process;
    std::unique_ptr<QTemporaryDir> folder;
    QPointer<QProgressDialog> dialog;
    RunAnimationJob job;
    QString output;  // where the child writes the animation, in the folder
    bool running = false;
    std::string failedLine;  // the reason of the child's "failed:" line, if any
    QByteArray errors;       // the start of the child's stderr
};

}  // namespace rundel::qt
