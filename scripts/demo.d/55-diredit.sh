# The directory of EEDM databases, kept in diredit's windows, which xdotool works.

export EEDM_HOME=$PWD QXHOST_PASSWORD=secret
perl -e 'print "ann:", crypt($ENV{QXHOST_PASSWORD}, q($6$demo$)), "\n"' >users

# Catalogs the database DEPOT under its own name: the alias is left empty.
catalog_in_windows() {
  local seen='' catalog
  diredit &
  trap "kill $! 2>/dev/null || true" EXIT
  press 'Database Manager Catalog' alt+a
  catalog=$seen
  press 'New Record' Tab
  xdotool type depot
  xdotool key Tab
  xdotool type 'Parts in store'
  xdotool key Return
  while xdotool getwindowname "${seen##* }" >/dev/null 2>&1; do sleep 0.1; done
  xdotool windowfocus --sync $catalog key alt+q
  press 'EEDM Database Catalog Tool' alt+f x
  wait $!
}

heading "DIREDIT: a database catalogued in its windows, which EEDMCTL then lists"
on_display catalog_in_windows
show qxhost --driver DBCORE --setup '|CFEEDM' --user ann databases
