// Applies a colour matrix.
precision mediump float;

varying vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture0;
uniform mat4 fiterMat;

void main() {
    gl_FragColor = fiterMat * (v_color * texture2D(u_texture0, v_texCoord));
}
