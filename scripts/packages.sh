# Debian packages, by purpose. Sourced by the build and test scripts.
BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev libgl-dev libxcb1-dev libxcb-randr0-dev libxcb-xinput-dev libfontconfig-dev fonts-ipafont-gothic)
RUN_PACKAGES=(libqt6widgets6 libqt6dbus6 qt6-qpa-plugins fonts-ipafont-gothic qt6-translations-l10n)
# clang and libclang-rt-14-dev (libFuzzer) build the fuzz targets in fuzz/.
# dbus-daemon, xdg-desktop-portal, weston, qt6-wayland and xwayland run the
# Wayland-session suites: the portal on a private bus, a headless compositor.
# lintian checks the built Debian package; man-db reads its manual pages.
# at-spi2-core, python3-pyatspi and gir1.2-atspi-2.0 read the program as a
# screen reader does (tests/atspi). icewm and twm are the window managers
# that keep windows otherwise than openbox. gimp (with gimp-data) reads the
# palettes the program saves, in batch mode, and ships palettes it opens
# (about 35 MB to fetch). sway, swaybg, grim, wtype, wl-clipboard, pipewire,
# xdg-desktop-portal-wlr and -gtk, libwayland-dev (wayland-scanner) and
# python3 make the wlroots desktop of tests/sway. locales has the sources from
# which the tests compile a comma-decimal locale (de_DE.UTF-8).
TEST_PACKAGES=(libgtest-dev libgmock-dev xvfb xauth openbox icewm twm xdotool xclip x11-utils x11-xserver-utils imagemagick fontconfig fonts-dejavu-core desktop-file-utils appstream dpkg-dev file lintian man-db debootstrap clang libclang-rt-14-dev dbus-daemon xdg-desktop-portal weston qt6-wayland xwayland at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-bin gimp sway swaybg grim wtype wl-clipboard pipewire xdg-desktop-portal-wlr xdg-desktop-portal-gtk libwayland-dev python3 locales)
# KWin headless with xdg-desktop-portal-kde make the KDE Plasma desktop of
# tests/kde. The portal's screenshot runs QML: Kirigami and the Qt Quick
# modules below. Without recommends this is KWin and the KDE Frameworks it
# links, not a whole desktop; the two QML trees it also needs from
# plasma-workspace (which would pull one) are unpacked from that package by
# the suite into its build folder, not installed. qtwayland5 lets the portal
# (a Qt 5 program) run on KWin natively; plasma-wayland-protocols has the
# fake-input protocol the suite's pointer and keyboard speak. gdbus
# (libglib2.0-bin) runs the KWin scripts that list the windows.
KDE_PACKAGES=(kwin-wayland xdg-desktop-portal-kde qtwayland5 plasma-wayland-protocols libglib2.0-bin qml-module-org-kde-kirigami2 qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-qtquick-window2 qml-module-qtgraphicaleffects)
# GNOME's desktop for tests/gnome: gnome-shell runs headless with its own
# XWayland (its package brings mutter, gjs, gsettings and gnome-extensions);
# xdg-desktop-portal-gnome is the backend that takes screenshots through the
# Shell and asks the user's permission. Without recommends: no session
# manager, no settings daemon's desktop, no applications.
GNOME_PACKAGES=(gnome-shell xdg-desktop-portal-gnome libglib2.0-bin)
# The benchmarks in bench/, run by ./bench.sh.
BENCH_PACKAGES=(libbenchmark-dev libx11-dev libxtst-dev xvfb xauth openbox xdotool x11-utils)
