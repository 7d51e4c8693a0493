#!/usr/bin/env node
// The platform's loadTimeData script as the data source serves it in "strings.js": the values
// come back with their types, and a page that asks for a missing key or the wrong type fails
// loudly instead of running on undefined.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import vm from 'node:vm';

const loadTimeDataScript = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', '..',
    'platform', 'ui', 'webui', 'resources', 'js', 'load_time_data.js'), 'utf8');

// strings.js as the data source writes it: the platform's script, then one line that sets the
// page's values.
function stringsJs(loadTimeData) {
  return `${loadTimeDataScript}loadTimeData.data = ${JSON.stringify(loadTimeData)};\n`;
}

function load(script) {
  const window = {};
  window.window = window;
  vm.runInNewContext(script, window);
  return window.loadTimeData;
}

test('strings.js sets the values once, and the getters check keys and types', () => {
  const loadTimeData = load(stringsJs({title: 'T', hasUser: false, count: 3, empty: ''}));
  assert.equal(loadTimeData.getString('title'), 'T');
  assert.equal(loadTimeData.getString('empty'), '');
  assert.equal(loadTimeData.getBoolean('hasUser'), false);
  assert.equal(loadTimeData.getValue('count'), 3);
  assert.equal(loadTimeData.valueExists('title'), true);
  assert.equal(loadTimeData.valueExists('toString'), false);
  assert.equal(loadTimeData.valueExists('missing'), false);

  assert.throws(() => loadTimeData.getString('missing'), /no value for missing/);
  assert.throws(() => loadTimeData.getString('hasUser'), /hasUser is not a string/);
  assert.throws(() => loadTimeData.getBoolean('title'), /title is not a boolean/);
  assert.throws(() => { loadTimeData.data = {title: 'other'}; }, /already set/);
  assert.equal(loadTimeData.getString('title'), 'T');
});

test('without data, or with data that is no object, the script refuses', () => {
  const script = stringsJs({}).replace(/loadTimeData\.data = .*\n$/, '');
  const unset = load(script);
  assert.throws(() => unset.valueExists('x'), /no data/);
  for (const bad of ['null', '[]', '"text"']) {
    assert.throws(() => load(`${script}loadTimeData.data = ${bad};\n`), /must be an object/);
  }
});
