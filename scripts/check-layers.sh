#!/usr/bin/env bash
# check-layers.sh: fails when a file includes a header of a layer above its own, or when
# the Qt-free core includes Qt. Each folder may include the folders listed for it.
# It also holds the document to being the only writer of the window's texts: its headers
# hand out no collection that can be written, and nothing outside it casts const away. And
# it holds the main window's actions to their owners: only the named command objects make
# actions (through CommandWindow::AddAction), besides the window's own few and the reopen
# list's items.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

core="common platform language texts comm"
declare -A allowed=(
  [common]="common"
  [platform]="common platform"
  [language]="common platform language"
  [texts]="common platform language texts"
  [comm]="$core"
  [cli]="$core cli"
  [document]="$core document"
  [widgets]="$core document widgets"
  [dialogs]="$core document widgets dialogs"
  [mainwindow]="$core document widgets dialogs mainwindow"
  [shell]="$core document widgets dialogs mainwindow shell"
)

failures=0
for folder in "${!allowed[@]}"; do
  [ -d "$root/src/$folder" ] || continue
  while IFS= read -r hit; do
    file=${hit%%:*}
    included=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<<"$hit")
    if [[ " ${allowed[$folder]} " != *" $included "* ]]; then
      echo "layer: ${file#"$root"/} includes $included/, above or beside $folder/" >&2
      failures=$((failures + 1))
    fi
  done < <(grep -HnE '^\s*#\s*include "[^"/]+/' "$root/src/$folder"/*.{h,cpp} 2>/dev/null || true)
  if [[ " $core " == *" $folder "* ]]; then
    while IFS= read -r hit; do
      echo "layer: ${hit#"$root"/}: the core includes Qt" >&2
      failures=$((failures + 1))
    done < <(grep -HnE '^\s*#\s*include <Q' "$root/src/$folder"/*.{h,cpp} 2>/dev/null || true)
  fi
done
for folder in "$root"/src/*/; do
  name=$(basename "$folder")
  if [[ -z ${allowed[$name]+set} && $name != resources ]]; then
    echo "layer: src/$name/ has no place in scripts/check-layers.sh" >&2
    failures=$((failures + 1))
  fi
done
while IFS= read -r hit; do
  echo "layer: ${hit#"$root"/}: the document hands out a collection that can be written" >&2
  failures=$((failures + 1))
done < <(grep -HnE '(^|[^t][[:space:]]|[(,])(TTdTexts|TTdAbstractTexts|TextsContent|TextHistory)[[:space:]]*[&*][[:space:]]*[A-Z][A-Za-z]*\(' \
  "$root"/src/document/*.h 2>/dev/null || true)
while IFS= read -r hit; do
  echo "layer: ${hit#"$root"/}: const cast away outside src/document/" >&2
  failures=$((failures + 1))
done < <(grep -rHnE 'const_cast' "$root/src" --include='*.h' --include='*.cpp' |
  grep -v "^$root/src/document/" || true)
action_makers=" file_commands.cpp exchange_commands.cpp find_commands.cpp display_commands.cpp "
action_makers+="edit_items.cpp form_layout.cpp form_help_commands.cpp reopen_menu.cpp "
while IFS= read -r hit; do
  file=${hit%%:*}
  if [[ $action_makers != *" $(basename "$file") "* ]]; then
    echo "actions: ${hit#"$root"/}: only the command objects make the window's actions" >&2
    failures=$((failures + 1))
  fi
done < <(grep -HnE 'new QAction|QAction[[:space:]]*\(|(->|\.)addAction\(|AddAction\(' \
  "$root"/src/mainwindow/*.cpp "$root"/src/shell/*.cpp 2>/dev/null || true)
if ((failures)); then
  exit 1
fi
echo "layers: every include points downward; only the document writes the texts; only the" \
  "command objects make the window's actions"
