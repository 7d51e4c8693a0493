// The platform's loadTimeData for WebUI pages: the browser's load-time values for one page. The
// page's data source serves "strings.js" as this file followed by one line that sets the data:
//   loadTimeData.data = {...};
// Getters throw on a missing key or a value of the wrong type, so a page never runs on a value it
// did not expect. Left out of the platform's object: formatted strings, integers, overrides and
// the reset for tests.
(function() {
'use strict';

function expect(condition, message) {
  if (!condition) {
    throw new Error(`loadTimeData: ${message}`);
  }
}

class LoadTimeData {
  #data = null;

  set data(value) {
    expect(this.#data === null, 'the data is already set');
    expect(value !== null && typeof value === 'object' && !Array.isArray(value),
           'the data must be an object');
    this.#data = Object.freeze(value);
  }

  valueExists(id) {
    expect(this.#data !== null, 'no data; strings.js did not set it');
    return Object.prototype.hasOwnProperty.call(this.#data, id);
  }

  getValue(id) {
    expect(this.valueExists(id), `no value for ${id}`);
    return this.#data[id];
  }

  getString(id) {
    const value = this.getValue(id);
    expect(typeof value === 'string', `${id} is not a string`);
    return value;
  }

  getBoolean(id) {
    const value = this.getValue(id);
    expect(typeof value === 'boolean', `${id} is not a boolean`);
    return value;
  }
}

window.loadTimeData = new LoadTimeData();
})();
