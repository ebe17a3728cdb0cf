/*
 * Installs the resource set first, because AfxWinMain runs the whole dialog before returning.
 */
#include "app/main_app.h"
#include "res/resources.h"

CMainApp theApp;

int main(int argc, char** argv) {
  AfxSetResourceSet(&VelorinResources());
  return AfxWinMain(argc, argv);
}
