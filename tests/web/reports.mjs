// Reports the web tests make from the test data.

// A long battle of about a megabyte: the rounds of report (a Windows-1252 text read as latin1)
// repeated between its header and its result.
export function longReport(report) {
  const first = report.indexOf("Angreifer");
  const result = report.indexOf("Die angreifende");
  const rounds = report.slice(first, result);
  return report.slice(0, first) + rounds.repeat(Math.ceil((1 << 20) / rounds.length)) + report.slice(result);
}
