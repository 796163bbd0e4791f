#include "platform/save_file.h"

#include <cerrno>

#include "platform/files.h"

namespace kinemo {

TSaveTarget::TSaveTarget(std::string finalPath) : path(std::move(finalPath)), main(path) {}

StreamPtr TSaveTarget::Beside(const std::string& besidePath) {
    auto writer = std::make_unique<TSafeFileWriter>(besidePath);
    if (!writer->Stream()) {
        Fail(*writer);
        return nullptr;
    }
    beside.push_back(std::move(writer));
    return beside.back()->Stream();
}

void TSaveTarget::Fail(const TSafeFileWriter& writer) {
    if (failure.step != SaveStep::None) return;
    failure.step = writer.FailedStep() == SaveStep::None ? SaveStep::Write : writer.FailedStep();
    failure.error = writer.Error();
}

TSaveResult SaveNamedFile(const std::string& name, const TSaveRules& rules,
                          const std::function<bool(TSaveTarget&)>& write) {
    if (name.empty()) return {SaveStep::Name, ENOENT};
    const std::string given = AbsolutePath(name);
    const int kind = FileType(given);
    if (kind == FILE_DIRECTORY) return {SaveStep::Name, EISDIR};
    const bool existed = kind == FILE_REGULAR;
    // Without its backup the old content would be lost once replaced: then nothing is written.
    if (existed && rules.backup) {
        errno = 0;
        if (!CopyFile(given, given + ".bak")) return {SaveStep::Backup, errno};
    }
    // Whether the file existed was asked of the name as given; the extension is added only now.
    std::string final = given;
    if (!rules.extension.empty() && ExtractExt(final).empty()) final += rules.extension;

    TSaveTarget target(final);
    if (!target.main.Stream()) return {target.main.FailedStep(), target.main.Error()};
    if (!write(target)) {
        if (target.failure.step == SaveStep::None) target.Fail(target.main);
        return target.failure;
    }
    if (!target.main.Commit()) return {target.main.FailedStep(), target.main.Error()};
    // The main file is in place now; a file beside it that fails is still reported.
    TSaveResult result;
    for (auto& writer : target.beside)
        if (!writer->Commit() && result) result = {writer->FailedStep(), writer->Error()};
    // The file the name pointed at gives way only once the new one is complete, and only when the
    // added extension made them two different files.
    if (existed && given != final) DeleteFile(given);
    return result;
}

}  // namespace kinemo
