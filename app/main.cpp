/*
 * Makes the application object and returns WinMain's exit code.
 */
#include "app/Program.h"
#include "platform/Application.h"

int main(int argc, char **argv) {
  TApplication App(argc, argv);
  return WinMain(App);
}
