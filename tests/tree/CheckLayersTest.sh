#!/bin/bash
# The layers' check (scripts/check-layers.sh) on small trees of its folders:
# each row adds includes to a tree whose files include nothing, and the
# check must pass it or refuse it, naming the file. The first rows are the
# examples of the check's header. Regression: the check took app/solve/ for
# app/, so the command-line solver could include the windows unseen.
#   CheckLayersTest.sh SOURCE_DIR
set -u
check=$1/scripts/check-layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

# name | what the check does | includes added: FILE<INCLUDED[,FILE<INCLUDED...]
rows='
SolverReachesTheWindows           | refuses app/solve/SolveRun.cpp | app/solve/SolveRun.cpp<ui/limits/Limits.h
SolverReadsTheCases               | passes                         | app/solve/SolveRun.cpp<cases/CaseInput.h
ModuleReachesTheWidgets           | refuses python/ZapasModule.cpp | python/ZapasModule.cpp<widgets/Grids.h
WindowProgramReachesTheWindows    | passes                         | app/Program.cpp<ui/main/Unit1.h
NothingIncluded                   | passes                         |
SolverReachesTheWidgets           | refuses app/solve/SolveRun.cpp | app/solve/SolveRun.cpp<widgets/Grids.h
SolverReachesTheWindowProgram     | refuses app/solve/SolveRun.cpp | app/solve/SolveRun.cpp<app/Program.h
SolversHeaderReachesTheWindows    | refuses app/solve/SolveRun.h   | app/solve/SolveRun.h<ui/limits/Limits.h
SolverIncludesItsOwn              | passes                         | app/solve/main.cpp<app/solve/SolveRun.h
WindowProgramReachesTheSolver     | refuses app/Program.cpp        | app/Program.cpp<app/solve/SolveRun.h
ModuleReachesTheWindows           | refuses python/ZapasModule.cpp | python/ZapasModule.cpp<ui/limits/Limits.h
ModuleReachesTheSolver            | refuses python/ZapasModule.cpp | python/ZapasModule.cpp<app/solve/SolveRun.h
ModuleReadsTheCases               | passes                         | python/ZapasModule.cpp<cases/CaseInput.h
ModelReachesTheDocuments          | refuses model/Model.h          | model/Model.h<cases/CaseInput.h
IncludeOutsideTheFolders          | refuses ui/Window.cpp          | ui/Window.cpp<tests/support/Helper.h
UnitsInACycle                     | refuses cycle                  | ui/Window.h<ui/limits/Limits.h,ui/limits/Limits.h<ui/Window.h
'
files="core/Core.h model/Model.h cases/Solution.h cases/CaseInput.h widgets/Grids.h ui/limits/Limits.h ui/main/Unit1.h
ui/Window.h ui/Window.cpp python/ZapasModule.cpp app/Program.h app/Program.cpp app/solve/SolveRun.h
app/solve/SolveRun.cpp app/solve/main.cpp"

failures=0
while IFS='|' read -r name expected includes; do
  name=$(echo $name) expected=$(echo $expected) includes=$(echo $includes)
  [[ -n $name ]] || continue
  rm -rf "$tree/src" && mkdir "$tree/src"
  for file in $files; do
    mkdir -p "$tree/src/$(dirname "$file")"
    echo '#pragma once' >"$tree/src/$file"
  done
  IFS=',' read -ra pairs <<<"$includes"
  for pair in "${pairs[@]}"; do
    echo "#include \"${pair#*<}\"" >>"$tree/src/${pair%%<*}"
  done
  output=$(bash "$check" "$tree/src" 2>&1)
  code=$?
  case $expected in
  passes) [[ $code -eq 0 ]] ;;
  refuses\ cycle) [[ $code -eq 1 && $output == *"units in a cycle of includes"* ]] ;;
  refuses\ *) [[ $code -eq 1 && $output == *"layering: ${expected#refuses } includes"* ]] ;;
  esac
  if [[ $? -eq 0 ]]; then
    echo "ok   $name"
  else
    echo "FAIL $name: expected the check to say it $expected; exit code $code:"
    echo "$output" | sed 's/^/     /'
    failures=$((failures + 1))
  fi
done <<<"$rows"

if ((failures > 0)); then
  echo "$failures row(s) failed"
  exit 1
fi
echo "every row as expected"
