# What a script of the project says when it does not run, as the C++ tools say it
# (util/tool_answers.h). Sourced from the top of the source tree:
#   project_version              the version in CMakeLists.txt's project(... VERSION ...)
#   usage_error NAME MESSAGE     "NAME: MESSAGE" and where to find help, on standard error;
#                                exits with status 2
#   answer_options NAME USAGE ARGUMENT...
#                                --help: USAGE on standard output, --version: "NAME VERSION",
#                                each with status 0; any other option: a usage error
#   answer_build_script NAME DESCRIPTION ARGUMENT...
#                                the same for a script that takes a build folder at most:
#                                "usage: NAME [BUILD_DIR]", DESCRIPTION, and what BUILD_DIR is
project_version() {
  sed -n 's/^project([^ ]* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
}

usage_error() {
  echo "$1: $2" >&2
  echo "Try '$1 --help' for more information." >&2
  exit 2
}

answer_options() {
  local name=$1 usage=$2 argument
  shift 2
  for argument; do
    case $argument in
      --help) printf '%s\n' "$usage"; exit 0 ;;
      --version) echo "$name $(project_version)"; exit 0 ;;
      -?*) usage_error "$name" "unknown option $argument" ;;
    esac
  done
}

answer_build_script() {
  local name=$1 description=$2
  shift 2
  answer_options "$name" "usage: $name [BUILD_DIR]
$description
BUILD_DIR: the build folder (default: build, or \$BUILD_DIR)." "$@"
  [ $# -le 1 ] || usage_error "$name" "takes one build folder at most"
}
