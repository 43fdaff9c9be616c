#!/usr/bin/env bash
# Installs everything Nimbrel needs to build, run and test on Debian 12.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev lld ccache python3
    qt6-base-dev qt6-declarative-dev qt6-positioning-dev qt6-svg-dev
    libserialport-dev libgeographiclib-dev
    qt6-qpa-plugins libqt6sql6-sqlite libqt6svg6 libgl1-mesa-dri
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
    qml6-module-qtpositioning qml6-module-qttest
    fonts-material-design-icons-iconfont fonts-noto-cjk
    xvfb xauth
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
