# Sourced by the web tools: where tools/web-deps.sh keeps the toolchain's cache and the web
# libraries, and the environment Debian's emscripten needs to use them.
web_cache="${RW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/robot-workshop-web}"
export EM_CONFIG="$web_cache/emscripten.config"
export EM_CACHE="$web_cache/emcache"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
