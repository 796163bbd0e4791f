#include "platform/save_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/embedded.h"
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

namespace {

// What a name leads to: the file to write (the one a symbolic link names, so that the link
// stays), whether it exists, or why it cannot be written.
struct NamedFile {
    std::string path;
    bool exists = false;
    TSaveResult refusal;
};

// Only lstat, stat and realpath are asked: nothing that the name leads to is opened, so a pipe
// or a device cannot block the save or be replaced by it.
NamedFile Resolve(const std::string& name) {
    NamedFile file;
    file.path = name;
    struct stat st;
    // Nothing there, or a folder on the way that cannot be read: creating the file will say why.
    if (::lstat(name.c_str(), &st) != 0) return file;
    if (S_ISLNK(st.st_mode)) {
        // A link that leads nowhere (or in a circle) is refused rather than followed blindly.
        char* real = ::realpath(name.c_str(), nullptr);
        if (!real) {
            file.refusal = {SaveStep::Name, errno};
            return file;
        }
        file.path = real;
        std::free(real);
        if (::stat(file.path.c_str(), &st) != 0) {
            file.refusal = {SaveStep::Name, errno};
            return file;
        }
    }
    if (S_ISDIR(st.st_mode)) {
        file.refusal = {SaveStep::Name, EISDIR};
    } else if (!S_ISREG(st.st_mode)) {
        file.refusal = {SaveStep::NotAFile, 0};
    } else {
        file.exists = true;
    }
    return file;
}

}  // namespace

std::string DescribeSaveFailure(const TSaveResult& result) {
    switch (result.step) {
        case SaveStep::None:
            return "no problem";
        case SaveStep::NotAFile:
            return "the name leads to a pipe, a socket or a device, not a file";
        case SaveStep::Embedded:
            return std::string("the name is that of a file built into the program (") + kEmbeddedPrefix +
                   "...), which can be read but never written";
        case SaveStep::Name:
            if (result.error == ELOOP) return "the name is a link that leads round in a circle";
            if (result.error == ENOENT) return "the name is empty or a link to a file that does not exist";
            break;
        default:
            break;
    }
    if (result.error != 0) return std::strerror(result.error);
    return "the file could not be written";
}

TSaveResult SaveNamedFile(const std::string& name, const TSaveRules& rules,
                          const std::function<bool(TSaveTarget&)>& write) {
    if (name.empty()) return {SaveStep::Name, ENOENT};
    // Such a name opens a file built into the program for reading; as a path it would make a
    // file of that name in the working folder instead, which nothing would ever read back.
    if (name.rfind(kEmbeddedPrefix, 0) == 0) return {SaveStep::Embedded, 0};
    const std::string given = AbsolutePath(name);
    const NamedFile old = Resolve(given);
    if (old.refusal.step != SaveStep::None) return old.refusal;
    // Whether the file existed was asked of the name as given; the extension is added only now.
    std::string final = given;
    if (!rules.extension.empty() && ExtractExt(final).empty()) final += rules.extension;
    const NamedFile written = final == given ? old : Resolve(final);
    if (written.refusal.step != SaveStep::None) return written.refusal;
    // Without its backup the old content would be lost once replaced: then nothing is written.
    if (old.exists && rules.backup) {
        errno = 0;
        if (!CopyFile(old.path, old.path + ".bak")) return {SaveStep::Backup, errno};
    }

    TSaveTarget target(written.path);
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
    // added extension made them two different files (a link given as the name is what goes; a
    // name that leads to the file just written stays).
    if (old.exists && given != final && old.path != written.path) DeleteFile(given);
    return result;
}

}  // namespace kinemo
