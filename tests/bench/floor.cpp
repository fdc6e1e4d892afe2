// The floor of folder creation: the folders a request names, each made with one
// CreateDirectoryA and nothing else, in the order the module makes them.
//   floor flat COUNT          0000 ... COUNT-1
//   floor nested OUTER INNER  000\00 ...: each outer folder, then its inner ones
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int made = 0;

void Make(const char* name) {
  if (CreateDirectoryA(name, nullptr)) ++made;
}

}  // namespace

int main(int argc, char** argv) {
  char name[MAX_PATH];
  if (argc == 3 && std::strcmp(argv[1], "flat") == 0) {
    for (int i = 0, count = std::atoi(argv[2]); i < count; ++i) {
      std::snprintf(name, sizeof name, "%04d", i);
      Make(name);
    }
  } else if (argc == 4 && std::strcmp(argv[1], "nested") == 0) {
    int outer = std::atoi(argv[2]);
    int inner = std::atoi(argv[3]);
    for (int i = 0; i < outer; ++i) {
      std::snprintf(name, sizeof name, "%03d", i);
      Make(name);
      for (int j = 0; j < inner; ++j) {
        std::snprintf(name, sizeof name, "%03d\\%02d", i, j);
        Make(name);
      }
    }
  } else {
    std::fprintf(stderr, "usage: floor flat COUNT | floor nested OUTER INNER\n");
    return 2;
  }
  std::printf("%d folders made\n", made);
  return 0;
}
