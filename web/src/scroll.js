// Regions that scroll: an element marked data-scrolls is a tab stop (so the keyboard can scroll
// it) only while its content is wider or taller than it, and not otherwise; data-more says on
// which side ("left", "right" or both) more of it lies out of sight, for the page to show.
// refreshScrolls() checks them all, before the next frame; it runs as the window's size changes
// and a folded part opens, and the page calls it when it has changed what they hold; data-more
// follows each scroll too.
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
      markMore(node);
    }
  });
}

// The sides of `node` beyond which more of it lies.
function markMore(node) {
  const more = [];
  if (node.scrollLeft > 1) more.push('left');
  if (node.scrollLeft + node.clientWidth < node.scrollWidth - 1) more.push('right');
  if (more.length) node.dataset.more = more.join(' ');
  else delete node.dataset.more;
}

export function watchScrolls() {
  new ResizeObserver(() => refreshScrolls()).observe(document.body);
  document.addEventListener('toggle', () => refreshScrolls(), true);
  document.addEventListener('scroll', (event) => {
    if (event.target instanceof Element && event.target.hasAttribute('data-scrolls')) markMore(event.target);
  }, { capture: true, passive: true });
}
