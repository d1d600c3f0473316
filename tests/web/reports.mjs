// Reports the web tests and the web benchmark make from the test data.

// A long battle of about a megabyte, made as scripts/measure-cli.sh makes its 8 MB one: the
// rounds of report (a Windows-1252 text read as latin1) repeated between its first round and
// its last.
export function longReport(report, size = 1 << 20) {
  const first = report.indexOf("Die angreifende Flotte");
  const result = report.indexOf("Der Angreifer hat die Schlacht");
  const last = report.lastIndexOf("Angreifer ", result - 1);
  const rounds = report.slice(first, last);
  return report.slice(0, first) + rounds.repeat(Math.ceil(size / rounds.length)) + report.slice(last);
}
