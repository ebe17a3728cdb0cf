# Sourced by the package tests. check_man_pages [RUN...] reads velorin(1)
# with man as a user would, in English and in Japanese, through the command
# words RUN (say, a chroot) or on this machine; prints what went wrong and
# returns 1 when a page does not show.
check_man_pages() {
  local page
  page=$("$@" env MANWIDTH=80 LC_ALL=C.UTF-8 man velorin 2>&1) || { echo "man velorin: $page" >&2; return 1; }
  [[ $page == *"velorin - compose and check text colors on background colors"* ]] ||
    { printf 'man velorin shows:\n%s\n' "$page" >&2; return 1; }
  page=$("$@" env MANWIDTH=80 LC_ALL=C.UTF-8 man -L ja velorin 2>&1) || { echo "man -L ja velorin: $page" >&2; return 1; }
  [[ $page == *"velorin - 背景色の上の文字色を組み合わせて確かめる"* ]] ||
    { printf 'man -L ja velorin shows:\n%s\n' "$page" >&2; return 1; }
  echo "man velorin shows the manual page in English and in Japanese"
}
