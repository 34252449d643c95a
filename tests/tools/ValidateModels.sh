#!/usr/bin/env bash
# Checks every baked model with the glTF validator; installs the validator into a build folder the first time.
# usage: ValidateModels.sh MODELS_DIR INSTALL_DIR
set -euo pipefail
models=$1
install=$2
version=2.0.0-dev.3.10
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    echo "skipped: node and npm are not installed (./dev installs them)"
    exit 77
fi
if [ ! -f "$install/node_modules/gltf-validator/package.json" ] ||
    ! grep -q "\"version\": \"$version\"" "$install/node_modules/gltf-validator/package.json"; then
    mkdir -p "$install"
    npm install --silent --no-audit --no-fund --prefix "$install" "gltf-validator@$version"
fi
NODE_PATH="$install/node_modules" exec node "$(dirname "$0")/ValidateModels.js" "$models"
