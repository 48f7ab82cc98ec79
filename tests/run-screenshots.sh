#!/bin/sh
# Draws the README's pictures of the window into a scratch folder, so that the
# tool that redraws them keeps working: every picture is made.
#   run-screenshots.sh TOOL SAMPLE ANALYSED
set -eu
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# Nothing the tool does may reach the real user's folders.
HOME=$folder XDG_CONFIG_HOME=$folder/config XDG_DATA_HOME=$folder/data "$1" "$folder" "$2" "$3"
for picture in start-up sample-loaded stereonet source-view analysis analysis-mohr; do
  [ -s "$folder/$picture.png" ] || { echo "$picture.png was not drawn" >&2; exit 1; }
done
