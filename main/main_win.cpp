// The program's entry: the command line as UTF-8, then the application's whole run.
#include "main/pages_win.h"
#include "model/text.h"
#include "shell/app_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  std::vector<std::string> args;
  int argc = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
    for (int i = 1; i < argc; i++) args.push_back(kel::narrow(std::wstring_view(argv[i])));
    ::LocalFree(argv);
  }
  return kel::runApp(args, kel::makePages);
}
