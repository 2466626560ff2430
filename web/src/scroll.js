// Regions that scroll: an element marked data-scrolls is a tab stop (so the keyboard can scroll
// it) only while its content is wider or taller than it, and not otherwise. refreshScrolls()
// checks them all, before the next frame; it runs as the window's size changes and a folded part opens, and the page
// calls it when it has changed what they hold.
const overflows = (node) => node.scrollWidth > node.clientWidth + 1 || node.scrollHeight > node.clientHeight + 1;

let asked = false;

// Checks them before the next frame, once however often it is asked: reading their sizes lays the
// page out, which a frame does anyway, and a run's answer is not held up by it.
export function refreshScrolls() {
  if (asked) return;
  asked = true;
  requestAnimationFrame(() => {
    asked = false;
    for (const node of document.querySelectorAll('[data-scrolls]')) {
      if (overflows(node)) node.setAttribute('tabindex', '0');
      else node.removeAttribute('tabindex');
    }
  });
}

export function watchScrolls() {
  new ResizeObserver(() => refreshScrolls()).observe(document.body);
  document.addEventListener('toggle', () => refreshScrolls(), true);
}
