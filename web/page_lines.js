// The page's own lines: what it has to say under the buttons, and what the
// running program writes on its console.
const element = (id) => document.getElementById(id);

// A line under the buttons for what the page itself has to say. Its space
// is kept when it is empty.
export function notice(text) {
  element('notice').textContent = text || '';
}

// What the running program writes on its console, and errors it meets.
export function showOutput(text) {
  const output = element('output');
  output.hidden = false;
  output.textContent += text + '\n';
  output.scrollTop = output.scrollHeight;
}

export function clearOutput() {
  const output = element('output');
  output.textContent = '';
  output.hidden = true;
}
