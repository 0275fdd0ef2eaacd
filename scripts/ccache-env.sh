# Sourced by the build scripts. Every clone of the project on one machine
# shares the user's ccache: paths are taken relative to the clone's root and
# the working directory is left out of the hash, so a CI run in a fresh clone
# reuses what an earlier build compiled. One sanitized build takes over a
# gigabyte of it, so the default bound (5 GB) drops a clone's objects as soon
# as a few others build, and a "warm" CI run compiles everything again.
# Settings made by the caller win.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
