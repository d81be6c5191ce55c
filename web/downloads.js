// Files the page hands the person: downloads, and the numbered names of
// shots and recordings.

// Shots and recordings are numbered on, visit after visit, as the window
// numbers its files in the folder it runs in.
const taken = {};
export function nextNumberedName(prefix, extension) {
  let number = 0;
  try {
    number = Number(localStorage.getItem(`${prefix}-number`)) || 0;
    localStorage.setItem(`${prefix}-number`, String((number + 1) % 10000));
  } catch (error) {
    number = taken[prefix] || 0;
  }
  taken[prefix] = number + 1;
  return `${prefix}-${String(number % 10000).padStart(4, '0')}.${extension}`;
}

export function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}
