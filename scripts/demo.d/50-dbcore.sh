# DBCORE with each of its controllers, against the stand-ins for their servers.

export EEDM_HOME=$PWD FREETDSCONF=$PWD/freetds.conf QXHOST_PASSWORD=secret
perl -e 'print "ann:", crypt($ENV{QXHOST_PASSWORD}, q($6$demo$)), "\n"' >users

tour() {
  core databases
  core create parts name:text:20 price:double since:datetime
  core insert parts <<CSV
name,price,since
café,0.0001,2000-01-01 12:00:00
it's,,1991-03-01 00:00:00
CSV
  core update parts --set price 2.5 --where name = "it's"
  core select parts
}

heading "DBCORE and MSSCTL: through FreeTDS to tdsserver"
touch stock.db
tdsserver . &
trap "kill $!" EXIT
until [[ -e freetds.conf ]]; do kill -0 $! && sleep 0.1 || exit; done
core() { show qxhost --driver DBCORE --setup '|CFMSS|OPstandin' --user ann --database stock "$@"; }
tour

heading "DBCORE and EEDMCTL: the stand-in requester"
printf '%-8s%-36s%-30s\0\0%s' DEPOT DEPOT 'Parts in store' 0 >directory
core() { show qxhost --driver DBCORE --setup '|CFEEDM' --user ann --database DEPOT "$@"; }
tour
