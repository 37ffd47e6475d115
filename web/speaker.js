// The speaker: the PC's beeper as a square wave of the page's audio
// (started by the first key or touch, as browsers allow sound only after
// one), and the list of every tone it played, which the tests read.

// The loudness (0..1): a square wave is harsh at full scale.
const SPEAKER_GAIN = 0.08;

export const speaker = {
  context: null,
  oscillator: null,
  gain: null,
  analyser: null,
  // Every tone as it reached the oscillator: {hertz, at}; read by tests.
  tones: [],
  start() {
    if (this.context) {
      if (this.context.state === 'suspended') this.context.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    this.context = new Context();
    this.oscillator = this.context.createOscillator();
    this.oscillator.type = 'square';
    this.gain = this.context.createGain();
    this.gain.gain.value = 0;
    this.analyser = this.context.createAnalyser();
    this.oscillator.connect(this.gain).connect(this.analyser).connect(this.context.destination);
    this.oscillator.start();
  },
  sound(hertz) {
    this.start();
    if (!this.context) return;
    const now = this.context.currentTime;
    if (hertz > 0) {
      this.oscillator.frequency.setValueAtTime(hertz, now);
      this.gain.gain.setValueAtTime(SPEAKER_GAIN, now);
    } else {
      this.gain.gain.setValueAtTime(0, now);
    }
    this.tones.push({ hertz: this.oscillator.frequency.value, at: performance.now() });
  },
  noSound() {
    if (this.context) this.gain.gain.setValueAtTime(0, this.context.currentTime);
  },
};
