#pragma once
// The fuzzer's private folder: made once per process with mkdtemp under $TMPDIR (or /tmp) and
// removed with everything in it when the process exits. Every file the calls load or save lives
// here, so no input can read or write anything else on the machine.

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace cfuzz {

class TempFolder {
  public:
    static const std::string& Path() {
        // Never destroyed: the removal at exit runs after static objects are gone.
        static const std::string* path = Make();
        return *path;
    }
    /// Empties the folder (between inputs, so that files of one input do not feed the next).
    static void Empty() { Remove(false); }

  private:
    static const std::string* Make() {
        const char* base = std::getenv("TMPDIR");
        auto* path = new std::string(std::string(base && *base ? base : "/tmp") + "/kinemo_c_calls_XXXXXX");
        if (!::mkdtemp(path->data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        Root() = path->c_str();
        std::atexit([] { Remove(true); });
        return path;
    }
    static const char*& Root() {
        static const char* root = nullptr;
        return root;
    }
    static bool& KeepRoot() {
        static bool keep = true;
        return keep;
    }
    static void Remove(bool itself) {
        KeepRoot() = !itself;
        ::nftw(Root(), &RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
    }
    static int RemoveOne(const char* name, const struct stat*, int, struct FTW*) {
        if (!(KeepRoot() && std::strcmp(name, Root()) == 0)) ::remove(name);
        return 0;
    }
};

}  // namespace cfuzz
